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
template <class Out>
class Sink : public DisposableBase {
public:
    explicit Sink(Observer<Out> downstream) : downstream_(std::move(downstream)) {}

    void dispose() override
    {
        if (!stopped_.exchange(true)) {
            disposeUpstream();
        }
    }
    bool isDisposed() const override { return stopped_.load(std::memory_order_acquire); }

    // Keeps an upstream subscription, disposing it at once when the sink has already stopped.
    void addUpstream(Disposable upstream)
    {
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
    void forwardNext(const Out& value) const
    {
        if (!isDisposed()) {
            downstream_.onNext(value);
        }
    }
    void forwardError(std::exception_ptr error)
    {
        if (!stopped_.exchange(true)) {
            downstream_.onError(std::move(error));
            disposeUpstream();
        }
    }
    void forwardCompleted()
    {
        if (!stopped_.exchange(true)) {
            downstream_.onCompleted();
            disposeUpstream();
        }
    }

    // Runs a user function; a throw becomes the stream's error. True when it returned.
    template <class F>
    bool guarded(F&& function)
    {
        try {
            std::forward<F>(function)();
            return true;
        } catch (...) {
            forwardError(std::current_exception());
            return false;
        }
    }

private:
    void disposeUpstream()
    {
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

// Makes the sink, subscribes it to the source and returns it as the subscription.
template <class SinkType, class In, class... Args>
Disposable subscribeSink(const Observable<In>& source, Args&&... args)
{
    auto sink = std::make_shared<SinkType>(std::forward<Args>(args)...);
    sink->addUpstream(source.subscribe(Observer<In>(sink)));
    return Disposable(sink);
}

} // namespace vantor::rx::detail
