#pragma once

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/rx/Disposable.h"

namespace vantor::rx {

// The schedulers' time interval and clock: nanoseconds on the system clock.
using Duration = std::chrono::nanoseconds;
using Time = std::chrono::sys_time<Duration>;

// Work handed to a scheduler. It may return a Disposable for work it starts in turn; the
// handle that scheduled it then disposes that too.
class ScheduledAction {
public:
    template <class F>
    requires(!std::same_as<std::decay_t<F>, ScheduledAction> && std::invocable<F&>)
        ScheduledAction(F function) // NOLINT: any callable is an action
          :
          function_(wrap(std::move(function))) {}

    Disposable operator()() const { return function_(); }

private:
    template <class F>
    static std::function<Disposable()> wrap(F function) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
            return [function = std::move(function)]() mutable {
                function();
                return Disposable();
            };
        } else {
            return std::function<Disposable()>(std::move(function));
        }
    }

    std::function<Disposable()> function_;
};

// Where and when work runs. Disposing the returned handle before the work ran cancels it;
// after, it disposes what the work returned.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    virtual Time now() const = 0;
    virtual Disposable scheduleNow(ScheduledAction action) = 0;
    virtual Disposable scheduleAfter(Duration delay, ScheduledAction action) = 0;

    // Runs the action after the start delay and then every period, as a chain of
    // scheduleAfter calls, each passing on the state that the previous run returned.
    template <class State, class F>
    requires std::convertible_to<std::invoke_result_t<F&, State>, State>
        Disposable schedulePeriodic(State initial, Duration startDelay, Duration period, F action);

    // The same without a state.
    template <class F>
    requires std::invocable<F&> Disposable schedulePeriodic(Duration startDelay, Duration period, F action) {
        return schedulePeriodic(0, startDelay, period, [action = std::move(action)](int) mutable {
            action();
            return 0;
        });
    }
};

using SchedulerPtr = std::shared_ptr<Scheduler>;

} // namespace vantor::rx

#include "platform/rx/detail/PeriodicChain.h"
