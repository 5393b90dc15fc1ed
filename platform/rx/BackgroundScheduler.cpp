#include "platform/rx/BackgroundScheduler.h"

#include <chrono>
#include <memory>

#include "platform/rx/detail/ScheduledItem.h"
#include "platform/rx/detail/ThreadPool.h"

namespace vantor::rx {

Time BackgroundScheduler::now() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

Disposable BackgroundScheduler::scheduleNow(ScheduledAction action) {
    auto item = std::make_shared<detail::ScheduledItem>(std::move(action));
    detail::ThreadPool::shared().post(item);
    return Disposable(item);
}

Disposable BackgroundScheduler::scheduleAfter(Duration delay, ScheduledAction action) {
    auto item = std::make_shared<detail::ScheduledItem>(std::move(action));
    auto& pool = detail::ThreadPool::shared();
    const auto key = pool.postAt(std::chrono::steady_clock::now() + delay, item);
    // Cancelling takes the item out of the pool's queue at once, not at its deadline.
    return Disposable::create([item, key, &pool] {
        item->dispose();
        pool.cancel(key);
    });
}

} // namespace vantor::rx
