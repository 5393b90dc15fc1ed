#include "platform/rx/qt/MainAsyncScheduler.h"

#include <chrono>

#include "platform/rx/detail/ScheduledItem.h"
#include "platform/rx/qt/MainLoop.h"

namespace vantor::rx {

const std::shared_ptr<MainAsyncScheduler>& MainAsyncScheduler::instance() {
    static const auto scheduler = std::make_shared<MainAsyncScheduler>();
    return scheduler;
}

Time MainAsyncScheduler::now() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

Disposable MainAsyncScheduler::scheduleNow(ScheduledAction action) {
    auto item = std::make_shared<detail::ScheduledItem>(std::move(action));
    postToMainLoop([item] { item->run(); });
    return Disposable(item);
}

Disposable MainAsyncScheduler::scheduleAfter(Duration delay, ScheduledAction action) {
    return scheduleOnMainLoopAfter(delay, std::move(action));
}

} // namespace vantor::rx
