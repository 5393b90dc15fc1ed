#pragma once

#include <memory>

#include "platform/rx/Scheduler.h"

namespace vantor::rx {

// The main thread's scheduler that always defers: work scheduled now runs in a later turn
// of the main loop, never inside the call, even from the main thread. Without a
// QCoreApplication nothing runs and scheduling is a harmless no-op.
class MainAsyncScheduler final : public Scheduler {
public:
    static const std::shared_ptr<MainAsyncScheduler>& instance();

    Time now() const override;
    Disposable scheduleNow(ScheduledAction action) override;
    Disposable scheduleAfter(Duration delay, ScheduledAction action) override;
};

} // namespace vantor::rx
