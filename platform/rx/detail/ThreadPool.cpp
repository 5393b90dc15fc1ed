#include "platform/rx/detail/ThreadPool.h"

#include <algorithm>

#include "platform/rx/detail/ScheduledItem.h"

namespace vantor::rx::detail {

ThreadPool::ThreadPool(unsigned threads, std::chrono::milliseconds idleLimit) :
      maxThreads_(std::max(threads, 1U)), idleLimit_(idleLimit) {}

ThreadPool::~ThreadPool() {
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        threads = std::move(threads_);
    }
    wake_.notify_all();
    for (auto& thread : threads) {
        thread.join();
    }
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool(std::clamp(std::thread::hardware_concurrency(), 2U, 8U));
    return pool;
}

void ThreadPool::startThread() {
    // Threads that ended have let go of the lock, which is held here: they are past their
    // last step, and joining them takes no time.
    for (const std::thread::id id : ended_) {
        const auto found = std::find_if(threads_.begin(), threads_.end(),
                                        [id](const std::thread& thread) { return thread.get_id() == id; });
        if (found != threads_.end()) {
            found->join();
            threads_.erase(found);
        }
    }
    ended_.clear();
    if (running_ >= maxThreads_ || stopping_) {
        return;
    }
    ++running_;
    threads_.emplace_back([this] { work(); });
}

void ThreadPool::post(std::shared_ptr<ScheduledItem> item) {
    {
        const std::lock_guard lock(mutex_);
        ready_.push_back(std::move(item));
        // More waiting items than idle threads to take them: one more thread.
        if (ready_.size() > idle_) {
            startThread();
        }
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
        if (running_ == 0) {
            startThread();
        }
    }
    // A new earliest deadline: the thread waiting for the old one, or any, looks again.
    if (earliest) {
        wake_.notify_all();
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

unsigned ThreadPool::threadCount() const {
    const std::lock_guard lock(mutex_);
    return running_;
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
            // While this thread runs the item, another one waits for the earliest deadline.
            if (!delayed_.empty() && !timerWaiting_) {
                if (idle_ > 0) {
                    wake_.notify_one();
                } else {
                    startThread();
                }
            }
            lock.unlock();
            item->run();
            lock.lock();
            continue;
        }
        ++idle_;
        bool timedOut = false;
        if (!delayed_.empty() && !timerWaiting_) {
            timerWaiting_ = true;
            const Deadline next = delayed_.begin()->first.first; // a copy: the entry may go while waiting
            wake_.wait_until(lock, next);
            timerWaiting_ = false;
        } else {
            timedOut = wake_.wait_for(lock, idleLimit_) == std::cv_status::timeout;
        }
        --idle_;
        // Nothing came for a while, and nothing waits for a deadline that this thread could
        // be needed for: it ends.
        if (timedOut && ready_.empty() && (delayed_.empty() || timerWaiting_) && !stopping_) {
            break;
        }
    }
    --running_;
    if (!stopping_) {
        ended_.push_back(std::this_thread::get_id());
    }
}

} // namespace vantor::rx::detail
