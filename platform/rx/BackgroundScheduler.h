#pragma once

#include "platform/rx/Scheduler.h"

namespace vantor::rx {

// A concurrent background queue: work runs on the process's shared thread pool, several
// actions possibly at once. Cheap to make; every instance shares the same threads.
// Delays are measured on the steady clock.
class BackgroundScheduler final : public Scheduler {
public:
    Time now() const override;
    Disposable scheduleNow(ScheduledAction action) override;
    Disposable scheduleAfter(Duration delay, ScheduledAction action) override;
};

} // namespace vantor::rx
