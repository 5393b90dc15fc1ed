#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace vantor::store {

// The change callbacks of one store. Removing a callback waits until no delivery runs it.
class Subscribers {
public:
    std::uint64_t add(std::function<void()> callback);
    void remove(std::uint64_t id);
    // Calls every callback once, in the order they were added.
    void notifyAll();

private:
    std::mutex deliveryMutex_;
    std::atomic<std::thread::id> deliveringThread_{};
    std::mutex listMutex_;
    std::map<std::uint64_t, std::function<void()>> callbacks_;
    std::uint64_t nextId_ = 1;
};

} // namespace vantor::store
