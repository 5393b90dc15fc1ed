#pragma once

#include <memory>

#include "core/streams/WallClockTimers.h"
#include "platform/rx/Scheduler.h"

namespace vantor {

// A scheduler whose delayed work fires on the main loop at a wall-clock deadline: time the
// machine spends asleep counts towards it, and a clock set forward past a deadline fires it
// at once. Immediate work goes to the main scheduler. Periodic work is the library's chain
// of scheduleAfter calls.
class WallTimeScheduler final : public rx::Scheduler {
public:
    // On the given timers (on Linux platform/timers/TimerFdTimers) and the main scheduler.
    WallTimeScheduler(std::shared_ptr<WallClockTimers> timers, rx::SchedulerPtr mainScheduler);

    // The wall clock, read at each call.
    rx::Time now() const override;

    // Runs the action once, on the main loop, at now() + dueTime; a due time of zero or less
    // runs it in a later turn. The handle holds the timer's cancellation and, once the action
    // has run, what the action returned.
    rx::Disposable scheduleAfter(rx::Duration dueTime, rx::ScheduledAction action) override;

    rx::Disposable scheduleNow(rx::ScheduledAction action) override;

private:
    std::shared_ptr<WallClockTimers> timers_;
    rx::SchedulerPtr mainScheduler_;
};

} // namespace vantor
