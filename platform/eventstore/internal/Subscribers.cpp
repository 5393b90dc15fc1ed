#include "platform/eventstore/internal/Subscribers.h"

#include <vector>

#include "platform/eventstore/StoreSubscription.h"

namespace vantor::store {

std::uint64_t Subscribers::add(std::function<void()> callback) {
    const std::lock_guard lock(listMutex_);
    const std::uint64_t id = nextId_++;
    callbacks_.emplace(id, std::move(callback));
    return id;
}

void Subscribers::remove(std::uint64_t id) {
    if (deliveringThread_.load() == std::this_thread::get_id()) {
        const std::lock_guard lock(listMutex_);
        callbacks_.erase(id);
        return;
    }
    const std::lock_guard delivery(deliveryMutex_);
    const std::lock_guard lock(listMutex_);
    callbacks_.erase(id);
}

void Subscribers::notifyAll() {
    const std::lock_guard delivery(deliveryMutex_);
    deliveringThread_.store(std::this_thread::get_id());
    std::vector<std::uint64_t> ids;
    {
        const std::lock_guard lock(listMutex_);
        for (const auto& entry : callbacks_) {
            ids.push_back(entry.first);
        }
    }
    for (const std::uint64_t id : ids) {
        std::function<void()> callback;
        {
            const std::lock_guard lock(listMutex_);
            const auto found = callbacks_.find(id);
            if (found == callbacks_.end()) {
                continue;
            }
            callback = found->second;
        }
        callback();
    }
    deliveringThread_.store(std::thread::id{});
}

StoreSubscription::StoreSubscription(std::weak_ptr<Subscribers> subscribers, std::uint64_t id) :
      subscribers_(std::move(subscribers)), id_(id) {}

StoreSubscription::~StoreSubscription() { reset(); }

StoreSubscription::StoreSubscription(StoreSubscription&& other) noexcept :
      subscribers_(std::move(other.subscribers_)), id_(other.id_) {
    other.id_ = 0;
}

StoreSubscription& StoreSubscription::operator=(StoreSubscription&& other) noexcept {
    if (this != &other) {
        reset();
        subscribers_ = std::move(other.subscribers_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void StoreSubscription::reset() {
    if (id_ == 0) {
        return;
    }
    if (const auto subscribers = subscribers_.lock()) {
        subscribers->remove(id_);
    }
    subscribers_.reset();
    id_ = 0;
}

} // namespace vantor::store
