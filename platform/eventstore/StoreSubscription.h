#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace vantor::store {

class Subscribers;

// Keeps one change subscription alive; dropping it ends the subscription. Once `reset` or the
// destructor has returned, the callback is not running and is never called again (unless it
// is the callback itself that drops its subscription).
class StoreSubscription {
public:
    StoreSubscription() = default;
    StoreSubscription(std::weak_ptr<Subscribers> subscribers, std::uint64_t id);
    ~StoreSubscription();
    StoreSubscription(StoreSubscription&& other) noexcept;
    StoreSubscription& operator=(StoreSubscription&& other) noexcept;
    StoreSubscription(const StoreSubscription&) = delete;
    StoreSubscription& operator=(const StoreSubscription&) = delete;

    void reset();

private:
    std::weak_ptr<Subscribers> subscribers_;
    std::uint64_t id_ = 0;
};

} // namespace vantor::store
