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
// their steady-clock deadline has come. Threads are started as work comes, up to the
// limit, and a thread that has found nothing to do for the idle limit ends, so an idle process
// keeps none: one waits for the earliest delayed item while there is one.
class ThreadPool {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::milliseconds defaultIdleLimit{10000};

    explicit ThreadPool(unsigned threads, std::chrono::milliseconds idleLimit = defaultIdleLimit);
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
    // How many threads the pool has now.
    unsigned threadCount() const;

private:
    void work();
    // Starts a thread unless the limit is reached; the lock is held.
    void startThread();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::uint64_t nextSequence_ = 0;
    std::deque<std::shared_ptr<ScheduledItem>> ready_;
    std::map<DelayedKey, std::shared_ptr<ScheduledItem>> delayed_;
    const unsigned maxThreads_;
    const std::chrono::milliseconds idleLimit_;
    unsigned running_ = 0;      // threads in work()
    unsigned idle_ = 0;         // of them, those waiting for work
    bool timerWaiting_ = false; // a thread waits for the earliest delayed item
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> ended_; // threads that left work(), to be joined
};

} // namespace vantor::rx::detail
