#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SharedObject.h"

namespace vantor::rx::detail {

// What every sink does whatever its values: whether it has stopped, and the upstream
// subscriptions it disposes then. Compiled once, in Sink.cpp.
class SinkBase : public DisposableBase, public SharedObject {
public:
    void dispose() override;
    bool isDisposed() const override { return stopped_.load(std::memory_order_acquire); }

    // Keeps an upstream subscription, disposing it at once when the sink has already stopped.
    void addUpstream(Disposable upstream);

protected:
    // True for the first caller only: the sink has stopped now.
    bool stop() { return !stopped_.exchange(true); }
    void disposeUpstream();

private:
    std::atomic<bool> stopped_{false};
    std::mutex upstreamMutex_;
    std::vector<Disposable> upstream_;
};

// The per-subscription state of an operator: forwards to the downstream observer until the
// stream ends or the subscription is disposed, and disposes its upstream subscriptions then.
// A sink is owned by what feeds it (its upstream holds it as its observer); the handle
// given to the subscriber does not own it, so once the upstream lets it go (the stream
// ended or was disposed) the sink and its downstream observer are released.
template <class Out>
class Sink : public SinkBase {
public:
    explicit Sink(Observer<Out> downstream) : downstream_(std::move(downstream)) {}

protected:
    void forwardNext(const Out& value) const {
        if (!isDisposed()) {
            downstream_.onNext(value);
        }
    }
    void forwardError(std::exception_ptr error) {
        if (stop()) {
            downstream_.onError(std::move(error));
            disposeUpstream();
        }
    }
    void forwardCompleted() {
        if (stop()) {
            downstream_.onCompleted();
            disposeUpstream();
        }
    }

    // Runs an operator's user function (a selector, predicate, combiner); a throw becomes the
    // stream's error. True when it returned. Never wrap a forward in it: a throw from the
    // subscriber's own callback is not the stream's error, it goes back to whoever sent the
    // value, as it does from a subject.
    template <class F>
    bool guarded(F&& function) {
        try {
            std::forward<F>(function)();
            return true;
        } catch (...) {
            forwardError(std::current_exception());
            return false;
        }
    }

private:
    Observer<Out> downstream_;
};

// A new sink. Its own allocation, apart from the control block, so that the handles kept
// after the stream has ended hold no more than the control block.
template <class SinkType, class... Args>
std::shared_ptr<SinkType> makeSink(Args&&... args) {
    return makeShared<SinkType>(std::forward<Args>(args)...);
}

// Makes the sink, subscribes it to the source and returns the subscription's handle.
// The sink is held through its base only, so no shared_ptr of the sink's own type is made.
template <class SinkType, class In, class... Args>
Disposable subscribeSink(const Observable<In>& source, Args&&... args) {
    const auto sink = makeSharedAs<SinkBase, SinkType>(std::forward<Args>(args)...);
    auto& typed = static_cast<SinkType&>(*sink);
    sink->addUpstream(source.subscribe(Observer<In>(std::shared_ptr<ObserverBase<In>>(sink, &typed))));
    return Disposable::unowned(sink);
}

} // namespace vantor::rx::detail
