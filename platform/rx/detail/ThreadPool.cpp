#include "platform/rx/detail/ThreadPool.h"

#include <algorithm>

#include "platform/rx/detail/ScheduledItem.h"

namespace vantor::rx::detail {

ThreadPool::ThreadPool(unsigned threads) {
    threads_.reserve(threads);
    for (unsigned index = 0; index < threads; ++index) {
        threads_.emplace_back([this] { work(); });
    }
}

ThreadPool::~ThreadPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool(std::clamp(std::thread::hardware_concurrency(), 2U, 8U));
    return pool;
}

void ThreadPool::post(std::shared_ptr<ScheduledItem> item) {
    {
        const std::lock_guard lock(mutex_);
        ready_.push_back(std::move(item));
    }
    wake_.notify_one();
}

ThreadPool::DelayedKey ThreadPool::postAt(Deadline deadline, std::shared_ptr<ScheduledItem> item) {
    bool earliest = false;
    DelayedKey key{deadline, 0};
    {
        const std::lock_guard lock(mutex_);
        key.second = nextSequence_++;
        earliest = delayed_.empty() || key < delayed_.begin()->first;
        delayed_.emplace(key, std::move(item));
    }
    // Only a new earliest deadline changes how long a thread must sleep; one thread is
    // enough to take it up.
    if (earliest) {
        wake_.notify_one();
    }
    return key;
}

void ThreadPool::cancel(const DelayedKey& key) {
    std::shared_ptr<ScheduledItem> item;
    {
        const std::lock_guard lock(mutex_);
        const auto found = delayed_.find(key);
        if (found == delayed_.end()) {
            return;
        }
        item = std::move(found->second);
        delayed_.erase(found);
    }
}

std::size_t ThreadPool::delayedCount() const {
    const std::lock_guard lock(mutex_);
    return delayed_.size();
}

void ThreadPool::work() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = std::chrono::steady_clock::now();
        while (!delayed_.empty() && delayed_.begin()->first.first <= now) {
            ready_.push_back(std::move(delayed_.begin()->second));
            delayed_.erase(delayed_.begin());
        }
        if (!ready_.empty()) {
            const auto item = std::move(ready_.front());
            ready_.pop_front();
            lock.unlock();
            item->run();
            lock.lock();
            continue;
        }
        if (delayed_.empty()) {
            wake_.wait(lock);
        } else {
            const Deadline next = delayed_.begin()->first.first; // a copy: the entry may go while waiting
            wake_.wait_until(lock, next);
        }
    }
}

} // namespace vantor::rx::detail
