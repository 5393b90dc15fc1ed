#include "platform/rx/detail/Sink.h"

namespace vantor::rx::detail {

void SinkBase::dispose() {
    if (stop()) {
        disposeUpstream();
    }
}

void SinkBase::addUpstream(Disposable upstream) {
    {
        const std::lock_guard lock(upstreamMutex_);
        if (!isDisposed()) {
            upstream_.push_back(std::move(upstream));
            return;
        }
    }
    upstream.dispose();
}

void SinkBase::disposeUpstream() {
    std::vector<Disposable> upstream;
    {
        const std::lock_guard lock(upstreamMutex_);
        upstream.swap(upstream_);
    }
    for (const auto& subscription : upstream) {
        subscription.dispose();
    }
}

} // namespace vantor::rx::detail
