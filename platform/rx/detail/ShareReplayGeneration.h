#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/rx/Disposable.h"

namespace vantor::rx::detail {

// One connection of shareReplay to its source: the subscriber count and the connection's
// handle. Starts with its first subscriber. Does not depend on the value type (compiled
// once, ShareReplayGeneration.cpp).
class ShareReplayGeneration final {
public:
    static std::shared_ptr<ShareReplayGeneration> start();

    // Counts another subscriber; false once the generation has ended.
    bool join();

    // Keeps the connection's handle, disposing it at once when the generation has
    // already ended (every subscriber left, or the source ended, while connecting).
    void connected(Disposable connection);

    void leave();

    // The source ended: the next subscriber connects afresh.
    void end();

    // A subscriber's handle: disposes its subscription to the generation's subject, then
    // leaves the generation.
    static Disposable subscriberHandle(std::shared_ptr<ShareReplayGeneration> generation, Disposable subscription);

private:
    std::mutex mutex_;
    std::size_t subscribers_ = 1;
    bool ended_ = false;
    Disposable connection_;
};

} // namespace vantor::rx::detail
