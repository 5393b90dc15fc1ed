#include "platform/timers/TimerFdTimers.h"

#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <sys/timerfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/log/Log.h"
#include "platform/rx/qt/MainLoop.h"

namespace vantor {
namespace {

using files::FileDescriptor;

int makeTimerFd() {
    const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot create a wall-clock timer");
    }
    return fd;
}

// The deadline as the kernel takes it; never zero, which would disarm the timer.
timespec toTimespec(rx::Time deadline) {
    const auto sinceEpoch = std::max(deadline.time_since_epoch(), rx::Duration(1));
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((sinceEpoch - seconds).count())};
}

rx::Time wallNow() { return std::chrono::time_point_cast<rx::Duration>(std::chrono::system_clock::now()); }

void onMainLoop(std::function<void()> function) {
    if (rx::isMainThread()) {
        function();
    } else {
        rx::postToMainLoop(std::move(function));
    }
}

// One pending timer. `cancelled` is set by the handle on any thread; the queue entry itself
// is only touched on the main thread.
struct Pending {
    std::function<void()> fire;
    std::atomic<bool> cancelled{false};
};

} // namespace

// The pending timers in deadline order and the one timerfd armed at the earliest of them;
// everything but `cancelled` and the counter lives on the main thread.
class TimerFdTimers::Queue final : public std::enable_shared_from_this<Queue> {
public:
    Queue() : fd_(makeTimerFd()) {}
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    ~Queue() {
        // Timers that never fired: their actions may hold their own handles.
        for (auto& [key, pending] : pending_) {
            pending->fire = {};
        }
        if (notifier_ == nullptr) {
            return;
        }
        notifier_->setEnabled(false);
        if (notifier_->thread() == QThread::currentThread()) {
            delete notifier_;
        } else {
            notifier_->deleteLater();
        }
    }

    using Key = std::pair<rx::Time, std::uint64_t>;

    Key nextKey(rx::Time deadline) { return Key{deadline, nextSequence_.fetch_add(1)}; }

    void insert(const Key& key, std::shared_ptr<Pending> pending) {
        watch();
        const bool earliest = pending_.empty() || key < pending_.begin()->first;
        pending_.emplace(key, std::move(pending));
        if (earliest) {
            try {
                rearm();
            } catch (const std::system_error& error) {
                log::warning(error.what());
            }
        }
    }

    // The timer stays armed for an earlier deadline than needed at worst: it then finds
    // nothing due and is armed again.
    void remove(const Key& key) { pending_.erase(key); }

private:
    void watch() {
        if (notifier_ != nullptr) {
            return;
        }
        notifier_ = new QSocketNotifier(fd_.get(), QSocketNotifier::Read); // deleted by ~Queue
        QObject::connect(notifier_, &QSocketNotifier::activated, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->onReadable();
            }
        });
    }

    void rearm() {
        itimerspec setting{}; // all zero disarms
        if (!pending_.empty()) {
            setting.it_value = toTimespec(pending_.begin()->first.first);
        }
        if (::timerfd_settime(fd_.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &setting, nullptr) != 0) {
            throw std::system_error(errno, std::generic_category(), "Cannot arm a wall-clock timer");
        }
    }

    void onReadable() {
        std::uint64_t expirations = 0;
        const auto bytes = ::read(fd_.get(), &expirations, sizeof expirations);
        if (bytes < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (bytes < 0 && errno != ECANCELED) {
            log::warning("Reading the wall-clock timer failed: " + std::generic_category().message(errno));
        }
        // Expired, the clock was set (ECANCELED) or the read failed: whatever is due by the
        // wall clock now fires, and the timer is armed for what is left.
        const rx::Time now = wallNow();
        std::vector<std::shared_ptr<Pending>> due;
        while (!pending_.empty() && pending_.begin()->first.first <= now) {
            due.push_back(std::move(pending_.begin()->second));
            pending_.erase(pending_.begin());
        }
        try {
            rearm();
        } catch (const std::system_error& error) {
            log::warning(error.what());
        }
        for (const auto& pending : due) {
            if (!pending->cancelled.exchange(true)) {
                const auto fire = std::exchange(pending->fire, {});
                fire();
            }
        }
    }

    const FileDescriptor fd_;
    std::atomic<std::uint64_t> nextSequence_{0};
    QSocketNotifier* notifier_ = nullptr;
    std::map<Key, std::shared_ptr<Pending>> pending_;
};

TimerFdTimers::TimerFdTimers() : queue_(std::make_shared<Queue>()) {}

TimerFdTimers::~TimerFdTimers() = default;

rx::Time TimerFdTimers::now() const { return wallNow(); }

rx::Disposable TimerFdTimers::arm(rx::Time deadline, std::function<void()> fire) {
    auto pending = std::make_shared<Pending>();
    pending->fire = std::move(fire);
    const auto key = queue_->nextKey(deadline);
    onMainLoop([queue = queue_, key, pending] { queue->insert(key, pending); });
    return rx::Disposable::create([queue = std::weak_ptr<Queue>(queue_), key, pending] {
        pending->cancelled.store(true);
        onMainLoop([queue, key] {
            if (const auto alive = queue.lock()) {
                alive->remove(key);
            }
        });
    });
}

} // namespace vantor
