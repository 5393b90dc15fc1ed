#include "platform/threads/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/threads/CpuAllowance.h"

namespace vantor::threads {
namespace {

// Threads that run posted tasks in order of posting until the process ends.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads) {
        for (std::size_t index = 0; index < threads; ++index) {
            threads_.emplace_back([this] { work(); });
        }
    }

    ~WorkerPool() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) {
            thread.join();
        }
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::size_t size() const { return threads_.size(); }

    void post(std::function<void()> task, std::size_t copies) {
        {
            const std::lock_guard lock(mutex_);
            for (std::size_t copy = 0; copy < copies; ++copy) {
                tasks_.push_back(task);
            }
        }
        if (copies == 1) {
            wake_.notify_one();
        } else {
            wake_.notify_all();
        }
    }

    static WorkerPool& shared() {
        static WorkerPool pool(cpuAllowance() - 1);
        return pool;
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) {
                return;
            }
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// One loop's progress, shared with the workers that help; a worker that comes after the loop
// ended takes no run and never touches the body.
struct Loop {
    std::size_t runs = 0;
    std::size_t count = 0;
    std::size_t grain = 1;
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> nextRun{0};
    std::atomic<std::size_t> doneRuns{0};
    std::mutex failureMutex;
    std::exception_ptr failure;

    void takeRuns() {
        for (std::size_t run = nextRun++; run < runs; run = nextRun++) {
            try {
                const std::size_t end = std::min(count, (run + 1) * grain);
                for (std::size_t index = run * grain; index < end; ++index) {
                    (*body)(index);
                }
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
            if (++doneRuns == runs) {
                doneRuns.notify_all();
            }
        }
    }
};

} // namespace

std::size_t parallelWidth() { return WorkerPool::shared().size() + 1; }

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body, std::size_t grain) {
    if (count == 0) {
        return;
    }
    grain = std::max<std::size_t>(1, grain);
    const auto loop = std::make_shared<Loop>();
    loop->runs = (count + grain - 1) / grain;
    loop->count = count;
    loop->grain = grain;
    loop->body = &body;
    WorkerPool& pool = WorkerPool::shared();
    const std::size_t helpers = std::min(pool.size(), loop->runs - 1);
    if (helpers > 0) {
        pool.post([loop] { loop->takeRuns(); }, helpers);
    }
    loop->takeRuns();
    for (std::size_t done = loop->doneRuns; done < loop->runs; done = loop->doneRuns) {
        loop->doneRuns.wait(done);
    }
    if (loop->failure) {
        std::rethrow_exception(loop->failure);
    }
}

} // namespace vantor::threads
