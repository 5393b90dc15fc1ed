#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Scheduler.h"

namespace vantor::rx::detail {

// One periodic run: schedules itself again a period after each run until disposed. The
// pending step keeps the chain alive; the scheduler must outlive it.
template <class State, class F>
class PeriodicChain final : public DisposableBase, public std::enable_shared_from_this<PeriodicChain<State, F>> {
public:
    PeriodicChain(Scheduler& scheduler, State state, Duration period, F action) :
          scheduler_(scheduler), state_(std::move(state)), period_(period), action_(std::move(action)) {}

    void start(Duration delay) { scheduleNext(delay); }

    void dispose() override {
        std::optional<Disposable> pending;
        {
            const std::lock_guard lock(mutex_);
            if (disposed_) {
                return;
            }
            disposed_ = true;
            pending.swap(pending_);
        }
        if (pending) {
            pending->dispose();
        }
    }
    bool isDisposed() const override {
        const std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    void scheduleNext(Duration delay) {
        auto next = scheduler_.scheduleAfter(delay, [self = this->shared_from_this()] { self->run(); });
        std::unique_lock lock(mutex_);
        if (disposed_) {
            lock.unlock();
            next.dispose();
            return;
        }
        pending_ = std::move(next);
    }

    void run() {
        if (isDisposed()) {
            return;
        }
        state_ = action_(std::move(state_));
        scheduleNext(period_);
    }

    Scheduler& scheduler_;
    State state_;
    const Duration period_;
    F action_;
    mutable std::mutex mutex_;
    bool disposed_ = false;
    std::optional<Disposable> pending_;
};

} // namespace vantor::rx::detail

namespace vantor::rx {

template <class State, class F>
requires std::convertible_to<std::invoke_result_t<F&, State>, State>
    Disposable Scheduler::schedulePeriodic(State initial, Duration startDelay, Duration period, F action) {
    auto chain =
        std::make_shared<detail::PeriodicChain<State, F>>(*this, std::move(initial), period, std::move(action));
    chain->start(startDelay);
    return Disposable(chain);
}

} // namespace vantor::rx
