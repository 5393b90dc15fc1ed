#pragma once

#include <mutex>
#include <optional>

#include "platform/rx/Disposable.h"
#include "platform/rx/Scheduler.h"

namespace vantor::rx::detail {

// One scheduled action and its handle: disposing it before the run drops the work,
// after the run disposes what the work returned. Runs at most once.
class ScheduledItem final : public DisposableBase {
public:
    explicit ScheduledItem(ScheduledAction action) : action_(std::move(action)) {}

    void run();
    void dispose() override;
    bool isDisposed() const override;

private:
    mutable std::mutex mutex_;
    bool disposed_ = false;
    std::optional<ScheduledAction> action_;
    Disposable result_;
};

} // namespace vantor::rx::detail
