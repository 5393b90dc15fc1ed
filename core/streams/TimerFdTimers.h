#pragma once

#include "core/streams/WallClockTimers.h"

namespace vantor {

// Wall-clock timers of the Linux kernel: each is a CLOCK_REALTIME timerfd armed at its
// absolute deadline, so time spent asleep counts and a clock set past the deadline fires it
// at once (the timer is re-armed when the clock is set). Watched on the Qt main loop; needs a
// QCoreApplication.
class TimerFdTimers final : public WallClockTimers {
public:
    rx::Time now() const override;
    rx::Disposable arm(rx::Time deadline, std::function<void()> fire) override;
};

} // namespace vantor
