#pragma once

#include <memory>

#include "platform/rx/Scheduler.h"

namespace vantor::rx {

// The main thread's scheduler over the Qt event loop: work scheduled now runs inline when
// the caller is on the main thread, else in a later turn of the main loop; delayed work
// runs on the main loop. Without a QCoreApplication
// nothing runs and scheduling is a harmless no-op.
class MainScheduler final : public Scheduler {
public:
    static const std::shared_ptr<MainScheduler>& instance();

    Time now() const override;
    Disposable scheduleNow(ScheduledAction action) override;
    Disposable scheduleAfter(Duration delay, ScheduledAction action) override;
};

} // namespace vantor::rx
