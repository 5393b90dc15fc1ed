#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/streams/WallTimeScheduler.h"
#include "platform/rx/VirtualTimeScheduler.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

// Timers the test fires by hand, on a wall clock the test sets.
class ManualTimers final : public WallClockTimers {
public:
    struct Armed {
        rx::Time deadline;
        std::function<void()> fire;
        std::shared_ptr<int> cancellations = std::make_shared<int>(0);
    };

    rx::Time clock = rx::Time(std::chrono::sys_days(std::chrono::year(2026) / 5 / 4).time_since_epoch()) + 9h;
    std::vector<Armed> armed;

    rx::Time now() const override { return clock; }
    rx::Disposable arm(rx::Time deadline, std::function<void()> fire) override {
        armed.push_back(Armed{deadline, std::move(fire)});
        return rx::Disposable::create([cancellations = armed.back().cancellations] { ++*cancellations; });
    }

    // Fires every timer whose deadline the clock has reached, as the kernel would after the
    // clock moved (by sleep or by being set).
    void moveClockTo(rx::Time time) {
        clock = time;
        for (std::size_t index = 0; index < armed.size(); ++index) { // firing may arm more
            if (armed[index].fire && armed[index].deadline <= clock && *armed[index].cancellations == 0) {
                std::exchange(armed[index].fire, nullptr)();
            }
        }
    }
};

class WallTimeSchedulerLogic : public ::testing::Test {
protected:
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<rx::VirtualTimeScheduler> main = std::make_shared<rx::VirtualTimeScheduler>();
    WallTimeScheduler scheduler{timers, main};
};

TEST_F(WallTimeSchedulerLogic, armsAtTheWallClockDeadlineAndRunsOnceThere) {
    int runs = 0;
    const auto start = timers->clock;
    const auto handle = scheduler.scheduleAfter(90min, [&] { ++runs; });
    ASSERT_EQ(timers->armed.size(), 1U);
    EXPECT_EQ(timers->armed[0].deadline, start + 90min);

    timers->moveClockTo(start + 89min);
    EXPECT_EQ(runs, 0);
    // The machine slept past the deadline: the timer fires on wake, not 90 minutes later.
    timers->moveClockTo(start + 5h);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(*timers->armed[0].cancellations, 1) << "a fired timer is cancelled after the run";
    EXPECT_EQ(scheduler.now(), start + 5h);
}

TEST_F(WallTimeSchedulerLogic, disposingBeforeTheDeadlineCancelsAndTheActionNeverRuns) {
    int runs = 0;
    const auto handle = scheduler.scheduleAfter(1s, [&] { ++runs; });
    handle.dispose();
    handle.dispose();
    EXPECT_EQ(*timers->armed[0].cancellations, 1);
    timers->armed[0].fire(); // a firing already queued when the dispose came
    EXPECT_EQ(runs, 0);
}

TEST_F(WallTimeSchedulerLogic, disposingAfterTheRunDisposesWhatTheActionReturned) {
    bool innerDisposed = false;
    const auto handle =
        scheduler.scheduleAfter(0s, [&] { return rx::Disposable::create([&] { innerDisposed = true; }); });
    timers->moveClockTo(timers->clock);
    EXPECT_FALSE(innerDisposed);
    handle.dispose();
    EXPECT_TRUE(innerDisposed);
}

TEST_F(WallTimeSchedulerLogic, immediateWorkGoesToTheMainScheduler) {
    int runs = 0;
    scheduler.scheduleNow([&] { ++runs; });
    EXPECT_TRUE(timers->armed.empty());
    EXPECT_EQ(runs, 0);
    main->advanceBy(0s);
    EXPECT_EQ(runs, 1);
}

TEST_F(WallTimeSchedulerLogic, periodicWorkIsAChainOfDeadlines) {
    std::vector<int> states;
    const auto start = timers->clock;
    const auto periodic = scheduler.schedulePeriodic(0, 10s, 1min, [&](int state) {
        states.push_back(state);
        return state + 1;
    });
    timers->moveClockTo(start + 10s);
    timers->moveClockTo(start + 70s);
    ASSERT_EQ(timers->armed.size(), 3U);
    EXPECT_EQ(timers->armed[1].deadline, start + 70s);
    EXPECT_EQ(timers->armed[2].deadline, start + 130s);
    periodic.dispose();
    timers->moveClockTo(start + 1h);
    EXPECT_EQ(states, (std::vector{0, 1}));
}

} // namespace
} // namespace vantor
