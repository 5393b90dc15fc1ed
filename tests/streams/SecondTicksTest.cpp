#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/streams/SecondTicks.h"
#include "platform/rx/Rx.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

// The virtual clock's time of each tick a subscriber receives.
struct TickTimes {
    std::vector<rx::Time> times;
    rx::Disposable subscription;

    TickTimes(const rx::Observable<rx::Unit>& ticks, const std::shared_ptr<rx::VirtualTimeScheduler>& clock) :
          subscription(ticks.subscribe([this, clock](rx::Unit) { times.push_back(clock->now()); })) {}
    ~TickTimes() { subscription.dispose(); }
};

class SecondTicksTest : public ::testing::Test {
protected:
    // A quarter past a whole second.
    const rx::Time start = rx::Time(std::chrono::sys_days(std::chrono::year(2026) / 12 / 10)) + 9h + 250ms;
    const std::shared_ptr<rx::VirtualTimeScheduler> clock = std::make_shared<rx::VirtualTimeScheduler>(start);
    const rx::Observable<rx::Unit> ticks = wholeSecondTicks(clock);
};

TEST_F(SecondTicksTest, TicksAtSubscriptionThenOnEveryWholeSecond) {
    TickTimes first(ticks, clock);
    clock->advanceTo(start + 2750ms);
    EXPECT_EQ(first.times, (std::vector{start, start + 750ms, start + 1750ms, start + 2750ms}));
}

TEST_F(SecondTicksTest, ALaterSubscriberTicksAtOnceAndThenTogetherWithTheFirstFromOneTimer) {
    TickTimes first(ticks, clock);
    clock->advanceTo(start + 1s);
    TickTimes second(ticks, clock);
    EXPECT_EQ(second.times, (std::vector{start + 1s}));
    EXPECT_EQ(clock->pendingCount(), 1u) << "one timer for both";
    clock->advanceTo(start + 1750ms);
    EXPECT_EQ(first.times.back(), start + 1750ms);
    EXPECT_EQ(second.times, (std::vector{start + 1s, start + 1750ms}));
}

TEST_F(SecondTicksTest, TheTimerStopsWithTheLastSubscriberAndANewOneStartsAfresh) {
    {
        TickTimes first(ticks, clock);
        TickTimes second(ticks, clock);
        clock->advanceTo(start + 1s);
    }
    EXPECT_EQ(clock->pendingCount(), 0u);
    clock->advanceTo(start + 5s);
    TickTimes later(ticks, clock);
    clock->advanceTo(start + 6s);
    EXPECT_EQ(later.times, (std::vector{start + 5s, start + 5750ms}));
}

} // namespace
} // namespace vantor
