#include "core/streams/WallTimeScheduler.h"

#include "platform/rx/CompositeDisposable.h"

namespace vantor {

WallTimeScheduler::WallTimeScheduler(std::shared_ptr<WallClockTimers> timers, rx::SchedulerPtr mainScheduler) :
      timers_(std::move(timers)), mainScheduler_(std::move(mainScheduler)) {}

rx::Time WallTimeScheduler::now() const { return timers_->now(); }

rx::Disposable WallTimeScheduler::scheduleAfter(rx::Duration dueTime, rx::ScheduledAction action) {
    const rx::Time deadline = timers_->now() + dueTime;
    const rx::CompositeDisposable handle;
    // Holds the cancellation; disposed after the run, so the fired timer is always cancelled.
    const rx::CompositeDisposable timer;
    timer.add(timers_->arm(deadline, [handle, timer, action = std::move(action)] {
        if (handle.isDisposed()) {
            return;
        }
        handle.add(action());
        timer.dispose();
    }));
    handle.add(timer);
    return handle;
}

rx::Disposable WallTimeScheduler::scheduleNow(rx::ScheduledAction action) {
    return mainScheduler_->scheduleNow(std::move(action));
}

} // namespace vantor
