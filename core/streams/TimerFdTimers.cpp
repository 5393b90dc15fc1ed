#include "core/streams/TimerFdTimers.h"

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <system_error>
#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/files/FileDescriptor.h"
#include "platform/rx/qt/MainLoop.h"

namespace vantor {
namespace {

using files::FileDescriptor;

FileDescriptor makeTimerFd()
{
    const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot create a wall-clock timer");
    }
    return FileDescriptor(fd);
}

// The deadline as the kernel takes it; never zero, which would disarm the timer.
timespec toTimespec(rx::Time deadline)
{
    const auto sinceEpoch = std::max(deadline.time_since_epoch(), rx::Duration(1));
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((sinceEpoch - seconds).count())};
}

// One armed timerfd and its watcher on the main loop; lives on the main thread. The watcher's
// handler holds the timer, so it lives until it fires or is cancelled.
class TimerFdTimer final : public std::enable_shared_from_this<TimerFdTimer> {
public:
    TimerFdTimer(rx::Time deadline, std::function<void()> fire)
        : deadline_(deadline), fire_(std::move(fire)), fd_(makeTimerFd())
    {
    }

    void start()
    {
        if (finished_) {
            return;
        }
        arm();
        notifier_ = new QSocketNotifier(fd_.get(), QSocketNotifier::Read); // deleted by finish()
        QObject::connect(notifier_, &QSocketNotifier::activated, [self = shared_from_this()] { self->onReadable(); });
    }

    // Stops watching; the watcher goes in a later turn since this may run inside its handler.
    void finish()
    {
        finished_ = true;
        if (notifier_ != nullptr) {
            notifier_->setEnabled(false);
            notifier_->deleteLater();
            notifier_ = nullptr;
        }
    }

private:
    void arm() const
    {
        itimerspec setting{};
        setting.it_value = toTimespec(deadline_);
        if (::timerfd_settime(fd_.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &setting, nullptr) != 0) {
            throw std::system_error(errno, std::generic_category(), "Cannot arm a wall-clock timer");
        }
    }

    void onReadable()
    {
        std::uint64_t expirations = 0;
        const auto bytes = ::read(fd_.get(), &expirations, sizeof expirations);
        if (bytes < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (bytes < 0 && errno == ECANCELED) {
            // The clock was set: arm again at the same deadline, which fires at once when
            // the new time is past it.
            try {
                arm();
                return;
            } catch (const std::system_error& error) {
                std::cerr << error.what() << "; firing the timer now\n";
            }
        } else if (bytes < 0) {
            std::cerr << "Reading a wall-clock timer failed: " << std::generic_category().message(errno)
                      << "; firing the timer now\n";
        }
        finish();
        fire_();
    }

    const rx::Time deadline_;
    const std::function<void()> fire_;
    const FileDescriptor fd_;
    QSocketNotifier* notifier_ = nullptr;
    bool finished_ = false;
};

void onMainLoop(std::function<void()> function)
{
    if (rx::isMainThread()) {
        function();
    } else {
        rx::postToMainLoop(std::move(function));
    }
}

} // namespace

rx::Time TimerFdTimers::now() const
{
    return std::chrono::time_point_cast<rx::Duration>(std::chrono::system_clock::now());
}

rx::Disposable TimerFdTimers::arm(rx::Time deadline, std::function<void()> fire)
{
    auto timer = std::make_shared<TimerFdTimer>(deadline, std::move(fire));
    onMainLoop([timer] { timer->start(); });
    return rx::Disposable::create([timer] { onMainLoop([timer] { timer->finish(); }); });
}

} // namespace vantor
