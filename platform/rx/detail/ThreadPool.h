#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vantor::rx::detail {

class ScheduledItem;

// The process's background threads: runs posted items concurrently, and delayed items once
// their steady-clock deadline has come.
class ThreadPool {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    explicit ThreadPool(unsigned threads);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    static ThreadPool& shared();

    // A delayed item's place in the queue, to take it out when it is cancelled.
    using DelayedKey = std::pair<Deadline, std::uint64_t>;

    void post(std::shared_ptr<ScheduledItem> item);
    DelayedKey postAt(Deadline deadline, std::shared_ptr<ScheduledItem> item);
    // Drops a delayed item that has not been taken yet.
    void cancel(const DelayedKey& key);

    // How many delayed items wait for their deadline.
    std::size_t delayedCount() const;

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::uint64_t nextSequence_ = 0;
    std::deque<std::shared_ptr<ScheduledItem>> ready_;
    std::map<DelayedKey, std::shared_ptr<ScheduledItem>> delayed_;
    std::vector<std::thread> threads_;
};

} // namespace vantor::rx::detail
