#include <gtest/gtest.h>

#include <tuple>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rx/Rx.h"
#include "tests/rx/Recorder.h"

namespace vantor::rx {
namespace {

using namespace std::chrono_literals;
using testing::failure;
using testing::Recorder;

class OnVirtualTime : public ::testing::Test {
protected:
    const Time start = Time(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1).time_since_epoch());
    std::shared_ptr<VirtualTimeScheduler> scheduler = std::make_shared<VirtualTimeScheduler>(start);
};

TEST_F(OnVirtualTime, runsDueActionsInTimeOrderAtTheirTimes) {
    std::vector<std::string> log;
    const auto stamp = [&](const std::string& name) {
        return [&, name] { log.push_back(name + "@" + std::to_string((scheduler->now() - start) / 1ms)); };
    };
    scheduler->scheduleAfter(30ms, stamp("c"));
    scheduler->scheduleAfter(10ms, stamp("a"));
    scheduler->scheduleAfter(10ms, stamp("b"));
    scheduler->scheduleAfter(10ms, [&] { scheduler->scheduleAfter(5ms, stamp("nested")); });
    const auto cancelled = scheduler->scheduleAfter(20ms, stamp("cancelled"));
    cancelled.dispose();

    scheduler->advanceBy(15ms);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b@10", "nested@15"}));
    EXPECT_EQ(scheduler->now(), start + 15ms);
    EXPECT_EQ(scheduler->pendingCount(), 1U);
    scheduler->run();
    EXPECT_EQ(log.back(), "c@30");
    EXPECT_EQ(scheduler->clock()(), start + 30ms);
}

TEST_F(OnVirtualTime, scheduleNowWaitsForTheNextAdvance) {
    int runs = 0;
    scheduler->scheduleNow([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    scheduler->advanceBy(0ms);
    EXPECT_EQ(runs, 1);
}

TEST_F(OnVirtualTime, periodicSchedulingPassesItsStateAlong) {
    std::vector<int> states;
    const auto periodic = scheduler->schedulePeriodic(1, 5ms, 10ms, [&](int state) {
        states.push_back(state);
        return state * 2;
    });
    scheduler->advanceBy(35ms);
    periodic.dispose();
    scheduler->advanceBy(100ms);
    EXPECT_EQ(states, (std::vector{1, 2, 4, 8}));
}

TEST_F(OnVirtualTime, timerAndInterval) {
    Recorder<std::int64_t> once;
    std::ignore = timer(2s, scheduler).subscribe(once.observer());
    Recorder<std::int64_t> ticks;
    const auto subscription = interval(1s, scheduler).subscribe(ticks.observer());
    scheduler->advanceBy(1999ms);
    EXPECT_TRUE(once.values().empty());
    scheduler->advanceBy(1ms);
    EXPECT_EQ(once.values(), (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(once.completed());
    scheduler->advanceBy(1s);
    subscription.dispose();
    scheduler->advanceBy(5s);
    EXPECT_EQ(ticks.values(), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(scheduler->pendingCount(), 0U);
}

TEST_F(OnVirtualTime, disposedTimerNeverFires) {
    Recorder<std::int64_t> recorder;
    const auto subscription = timer(1s, scheduler).subscribe(recorder.observer());
    subscription.dispose();
    scheduler->advanceBy(2s);
    EXPECT_TRUE(recorder.values().empty());
    EXPECT_FALSE(recorder.completed());
}

TEST_F(OnVirtualTime, debounceSendsAfterQuietAndFlushesOnCompletion) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription = (source | debounce(50ms, scheduler)).subscribe(recorder.observer());
    source.onNext(1);
    scheduler->advanceBy(40ms);
    source.onNext(2);
    scheduler->advanceBy(40ms);
    EXPECT_TRUE(recorder.values().empty());
    scheduler->advanceBy(10ms);
    EXPECT_EQ(recorder.values(), (std::vector{2}));
    source.onNext(3);
    source.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector{2, 3}));
    EXPECT_TRUE(recorder.completed());
    scheduler->advanceBy(1s);
    EXPECT_EQ(recorder.violations(), 0);
}

TEST_F(OnVirtualTime, debounceErrorDropsThePendingValue) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription = (source | debounce(1ns, scheduler)).subscribe(recorder.observer());
    source.onNext(1);
    source.onError(failure("e"));
    scheduler->advanceBy(1s);
    EXPECT_TRUE(recorder.values().empty());
    EXPECT_EQ(recorder.errorMessage(), "e");
}

TEST_F(OnVirtualTime, observeOnDeliversOnTheSchedulerInOrder) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription = (source | observeOn(scheduler)).subscribe(recorder.observer());
    source.onNext(1);
    source.onNext(2);
    source.onCompleted();
    EXPECT_TRUE(recorder.values().empty());
    scheduler->advanceBy(0ms);
    EXPECT_EQ(recorder.values(), (std::vector{1, 2}));
    EXPECT_TRUE(recorder.completed());
}

TEST_F(OnVirtualTime, subscribeOnSubscribesOnTheSchedulerAndDisposalCancels) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription = (source | subscribeOn(scheduler)).subscribe(recorder.observer());
    EXPECT_FALSE(source.hasObservers());
    scheduler->advanceBy(0ms);
    EXPECT_TRUE(source.hasObservers());
    source.onNext(1);
    subscription.dispose();
    EXPECT_FALSE(source.hasObservers());

    const auto never = (source | subscribeOn(scheduler)).subscribe(recorder.observer());
    never.dispose();
    scheduler->advanceBy(0ms);
    EXPECT_FALSE(source.hasObservers());
    EXPECT_EQ(recorder.values(), (std::vector{1}));
}

} // namespace
} // namespace vantor::rx
