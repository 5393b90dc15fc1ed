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

namespace vantor::rx::detail {

// The per-subscription state of an operator: forwards to the downstream observer until the
// stream ends or the subscription is disposed, and disposes its upstream subscriptions then.
// A sink is owned by what feeds it (its upstream holds it as its observer); the handle
// given to the subscriber does not own it, so once the upstream lets it go (the stream
// ended or was disposed) the sink and its downstream observer are released.
template <class Out>
class Sink : public DisposableBase {
public:
    explicit Sink(Observer<Out> downstream) : downstream_(std::move(downstream)) {}

    void dispose() override {
        if (!stopped_.exchange(true)) {
            disposeUpstream();
        }
    }
    bool isDisposed() const override { return stopped_.load(std::memory_order_acquire); }

    // Keeps an upstream subscription, disposing it at once when the sink has already stopped.
    void addUpstream(Disposable upstream) {
        {
            const std::lock_guard lock(upstreamMutex_);
            if (!isDisposed()) {
                upstream_.push_back(std::move(upstream));
                return;
            }
        }
        upstream.dispose();
    }

protected:
    void forwardNext(const Out& value) const {
        if (!isDisposed()) {
            downstream_.onNext(value);
        }
    }
    void forwardError(std::exception_ptr error) {
        if (!stopped_.exchange(true)) {
            downstream_.onError(std::move(error));
            disposeUpstream();
        }
    }
    void forwardCompleted() {
        if (!stopped_.exchange(true)) {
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
    void disposeUpstream() {
        std::vector<Disposable> upstream;
        {
            const std::lock_guard lock(upstreamMutex_);
            upstream.swap(upstream_);
        }
        for (const auto& subscription : upstream) {
            subscription.dispose();
        }
    }

    Observer<Out> downstream_;
    std::atomic<bool> stopped_{false};
    std::mutex upstreamMutex_;
    std::vector<Disposable> upstream_;
};

// A new sink. Its own allocation, apart from the control block, so that the handles kept
// after the stream has ended hold no more than the control block.
template <class SinkType, class... Args>
std::shared_ptr<SinkType> makeSink(Args&&... args) {
    return std::shared_ptr<SinkType>(std::make_unique<SinkType>(std::forward<Args>(args)...));
}

// Makes the sink, subscribes it to the source and returns the subscription's handle.
template <class SinkType, class In, class... Args>
Disposable subscribeSink(const Observable<In>& source, Args&&... args) {
    auto sink = makeSink<SinkType>(std::forward<Args>(args)...);
    sink->addUpstream(source.subscribe(Observer<In>(sink)));
    return Disposable::unowned(sink);
}

} // namespace vantor::rx::detail
