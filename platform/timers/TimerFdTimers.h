#pragma once

#include <cstddef>
#include <memory>

#include "core/streams/WallClockTimers.h"

namespace vantor {

// Wall-clock timers of the Linux kernel: one CLOCK_REALTIME timerfd, armed at the earliest
// pending deadline, serves every timer, so time spent asleep counts and a clock set past a
// deadline fires it at once (the kernel reports the clock change and the queue is looked at
// again). Watched on the Qt main loop; without an application object nothing fires.
// Throws std::system_error when the kernel gives no timer.
class TimerFdTimers final : public WallClockTimers {
public:
    TimerFdTimers();
    ~TimerFdTimers() override;
    TimerFdTimers(const TimerFdTimers&) = delete;
    TimerFdTimers& operator=(const TimerFdTimers&) = delete;

    rx::Time now() const override;
    rx::Disposable arm(rx::Time deadline, std::function<void()> fire) override;

private:
    class Queue;
    std::shared_ptr<Queue> queue_;
};

} // namespace vantor
