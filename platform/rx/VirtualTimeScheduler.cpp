#include "platform/rx/VirtualTimeScheduler.h"

#include <algorithm>

#include "platform/rx/detail/ScheduledItem.h"

namespace vantor::rx {

VirtualTimeScheduler::VirtualTimeScheduler(Time start, ImmediateWork immediate) :
      immediate_(immediate), madeOn_(std::this_thread::get_id()), now_(start) {}

std::shared_ptr<VirtualTimeScheduler> VirtualTimeScheduler::makeMain(Time start) {
    return std::make_shared<VirtualTimeScheduler>(start, ImmediateWork::inlineOnMakingThread);
}

Time VirtualTimeScheduler::now() const {
    const std::lock_guard lock(mutex_);
    return now_;
}

Disposable VirtualTimeScheduler::scheduleNow(ScheduledAction action) {
    if (immediate_ == ImmediateWork::inlineOnMakingThread && std::this_thread::get_id() == madeOn_) {
        auto item = std::make_shared<detail::ScheduledItem>(std::move(action));
        item->run();
        return Disposable(item);
    }
    return scheduleAfter(Duration::zero(), std::move(action));
}

Disposable VirtualTimeScheduler::scheduleAfter(Duration delay, ScheduledAction action) {
    auto item = std::make_shared<detail::ScheduledItem>(std::move(action));
    const std::lock_guard lock(mutex_);
    const Time due = now_ + std::max(delay, Duration::zero());
    queue_.emplace(Key{due, nextSequence_++}, item);
    return Disposable(item);
}

void VirtualTimeScheduler::advanceBy(Duration delta) { advanceTo(now() + delta); }

void VirtualTimeScheduler::advanceTo(Time time) {
    while (const auto item = takeNext(time)) {
        item->run();
    }
    const std::lock_guard lock(mutex_);
    now_ = std::max(now_, time);
}

void VirtualTimeScheduler::run() {
    while (const auto item = takeNext(Time::max())) {
        item->run();
    }
}

std::function<Time()> VirtualTimeScheduler::clock() const {
    return [self = shared_from_this()] { return self->now(); };
}

std::size_t VirtualTimeScheduler::pendingCount() const {
    const std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [key, item] : queue_) {
        count += item->isDisposed() ? 0 : 1;
    }
    return count;
}

std::shared_ptr<detail::ScheduledItem> VirtualTimeScheduler::takeNext(Time limit) {
    const std::lock_guard lock(mutex_);
    while (!queue_.empty()) {
        const auto first = queue_.begin();
        if (first->first.first > limit) {
            return nullptr;
        }
        auto item = std::move(first->second);
        now_ = std::max(now_, first->first.first);
        queue_.erase(first);
        if (!item->isDisposed()) {
            return item;
        }
    }
    return nullptr;
}

} // namespace vantor::rx
