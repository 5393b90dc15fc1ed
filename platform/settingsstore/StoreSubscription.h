#pragma once

#include <functional>
#include <utility>

namespace vantor {

// Keeps one observer of the settings store registered; the observer is removed when the
// handle is cancelled or destroyed, and is not called again once that has returned.
// The handle may outlive the store.
class StoreSubscription {
public:
    StoreSubscription() = default;
    explicit StoreSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    StoreSubscription(StoreSubscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    StoreSubscription& operator=(StoreSubscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    StoreSubscription(const StoreSubscription&) = delete;
    StoreSubscription& operator=(const StoreSubscription&) = delete;
    ~StoreSubscription() { cancel(); }

    void cancel() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }

private:
    std::function<void()> cancel_;
};

} // namespace vantor
