#include "platform/rx/qt/MainScheduler.h"

#include <chrono>

#include "platform/rx/detail/ScheduledItem.h"
#include "platform/rx/qt/MainLoop.h"

namespace vantor::rx {

const std::shared_ptr<MainScheduler>& MainScheduler::instance() {
    static const auto scheduler = std::make_shared<MainScheduler>();
    return scheduler;
}

Time MainScheduler::now() const { return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now()); }

Disposable MainScheduler::scheduleNow(ScheduledAction action) {
    auto item = std::make_shared<detail::ScheduledItem>(std::move(action));
    if (isMainThread()) {
        item->run();
    } else {
        postToMainLoop([item] { item->run(); });
    }
    return Disposable(item);
}

Disposable MainScheduler::scheduleAfter(Duration delay, ScheduledAction action) {
    return scheduleOnMainLoopAfter(delay, std::move(action));
}

} // namespace vantor::rx
