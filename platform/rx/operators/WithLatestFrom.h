#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/rx/detail/OperatorSink.h"

namespace vantor::rx {

namespace detail {

template <class T, class U, class Out, class F>
class WithLatestFromSink final : public MergingSink<Out, std::pair<T, U>> {
public:
    WithLatestFromSink(Observer<Out> downstream, F combine) :
          MergingSink<Out, std::pair<T, U>>(std::move(downstream)), combine_(std::move(combine)) {}

    void inputNext(FromSource, const T& value) {
        auto lock = this->lock();
        if (!other_) {
            return;
        }
        this->emitNext(lock, std::pair<T, U>(value, *other_));
    }
    void inputNext(FromOther, const U& value) {
        const auto lock = this->lock();
        other_ = value;
    }

    void inputCompleted(FromSource) {
        auto lock = this->lock();
        this->emitCompleted(lock);
    }
    void inputCompleted(FromOther) {}

private:
    void deliverItem(const std::pair<T, U>& values) override {
        this->deliverMade([&] { return combine_(values.first, values.second); });
    }

    F combine_;
    std::optional<U> other_;
};

struct TakeSecond {
    template <class T, class U>
    U operator()(const T&, const U& other) const {
        return other;
    }
};

} // namespace detail

// For each source value, combine(value, latest of other), once the other has sent a value;
// values of the source before that are dropped. Ends with the source; fails when either fails.
template <ObservableLike Other, class F>
auto withLatestFrom(const Other& other, F combine) {
    using U = ValueOf<Other>;
    return makePipe([other = other.asObservable(), combine = std::move(combine)]<class T>(const Observable<T>& source) {
        using Out = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
        using SinkType = detail::WithLatestFromSink<T, U, Out, F>;
        return detail::makeObservable<Out>([source, other, combine](const Observer<Out>& observer) {
            auto sink = detail::makeSink<SinkType>(observer, combine);
            sink->addUpstream(other.subscribe(detail::inputObserver<U>(sink, detail::FromOther{})));
            sink->addUpstream(source.subscribe(detail::inputObserver<T>(sink, detail::FromSource{})));
            return Disposable::unowned(sink);
        });
    });
}

// For each source value, the latest value of the other.
template <ObservableLike Other>
auto withLatestFrom(const Other& other) {
    return withLatestFrom(other, detail::TakeSecond{});
}

} // namespace vantor::rx
