#pragma once

#include <chrono>
#include <condition_variable>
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

    void post(std::shared_ptr<ScheduledItem> item);
    void postAt(Deadline deadline, std::shared_ptr<ScheduledItem> item);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::deque<std::shared_ptr<ScheduledItem>> ready_;
    std::multimap<Deadline, std::shared_ptr<ScheduledItem>> delayed_;
    std::vector<std::thread> threads_;
};

} // namespace vantor::rx::detail
