#pragma once

#include <functional>

#include "platform/rx/Disposable.h"
#include "platform/rx/Scheduler.h"

namespace vantor {

// One-shot timers at wall-clock deadlines, firing on the main loop, and the wall clock they
// are measured on.
class WallClockTimers {
public:
    virtual ~WallClockTimers() = default;

    virtual rx::Time now() const = 0;

    // Calls fire once on the main loop when the wall clock reaches the deadline (at once in a
    // later turn when it has passed; never inside this call). Disposing cancels the timer;
    // disposing again does nothing.
    virtual rx::Disposable arm(rx::Time deadline, std::function<void()> fire) = 0;
};

} // namespace vantor
