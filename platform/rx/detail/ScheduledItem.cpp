#include "platform/rx/detail/ScheduledItem.h"

namespace vantor::rx::detail {

void ScheduledItem::run() {
    std::optional<ScheduledAction> action;
    {
        const std::lock_guard lock(mutex_);
        if (disposed_) {
            return;
        }
        action.swap(action_);
    }
    if (!action) {
        return;
    }
    Disposable result = (*action)();
    {
        const std::lock_guard lock(mutex_);
        if (!disposed_) {
            result_ = std::move(result);
            return;
        }
    }
    result.dispose();
}

void ScheduledItem::dispose() {
    std::optional<ScheduledAction> action;
    Disposable result;
    {
        const std::lock_guard lock(mutex_);
        if (disposed_) {
            return;
        }
        disposed_ = true;
        action.swap(action_);
        std::swap(result, result_);
    }
    result.dispose();
}

bool ScheduledItem::isDisposed() const {
    const std::lock_guard lock(mutex_);
    return disposed_;
}

} // namespace vantor::rx::detail
