#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/eventstore/ChangeScheduler.h"

namespace vantor::store {
namespace {

class ThreadScheduler final : public ChangeScheduler {
public:
    ThreadScheduler() : thread_([this] { run(); }) {}

    ~ThreadScheduler() override {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            pending_.reset();
        }
        wake_.notify_all();
        thread_.join();
    }

    void scheduleReplacing(std::chrono::milliseconds delay, std::function<void()> task) override {
        {
            const std::lock_guard lock(mutex_);
            pending_ = Pending{std::chrono::steady_clock::now() + delay, std::move(task)};
        }
        wake_.notify_all();
    }

private:
    struct Pending {
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> task;
    };

    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!pending_) {
                wake_.wait(lock);
                continue;
            }
            if (std::chrono::steady_clock::now() < pending_->deadline) {
                wake_.wait_until(lock, pending_->deadline);
                continue;
            }
            std::function<void()> task = std::move(pending_->task);
            pending_.reset();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Pending> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<ChangeScheduler> makeThreadScheduler() { return std::make_unique<ThreadScheduler>(); }

} // namespace vantor::store
