#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/detail/OperatorSink.h"

namespace vantor::rx {

namespace detail {

template <class T>
class TakeUntilSink final : public MergingSink<T> {
public:
    using MergingSink<T>::MergingSink;

    void inputNext(FromSource, const T& value) {
        auto lock = this->lock();
        this->emitNext(lock, value);
    }
    template <class U>
    void inputNext(FromTrigger, const U&) {
        auto lock = this->lock();
        this->emitCompleted(lock);
    }
    void inputCompleted(FromSource) {
        auto lock = this->lock();
        this->emitCompleted(lock);
    }
    void inputCompleted(FromTrigger) {}
};

} // namespace detail

// The source's values until the trigger sends its first value, then completion. A trigger
// that completes without a value changes nothing; one that fails fails the result.
template <ObservableLike Trigger>
auto takeUntil(const Trigger& trigger) {
    using U = ValueOf<Trigger>;
    return makePipe([trigger = trigger.asObservable()]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, trigger](const Observer<T>& observer) {
            auto sink = detail::makeSink<detail::TakeUntilSink<T>>(observer);
            sink->addUpstream(trigger.subscribe(detail::inputObserver<U>(sink, detail::FromTrigger{})));
            sink->addUpstream(source.subscribe(detail::inputObserver<T>(sink, detail::FromSource{})));
            return Disposable::unowned(sink);
        });
    });
}

} // namespace vantor::rx
