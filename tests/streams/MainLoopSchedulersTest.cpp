#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/streams/WallTimeScheduler.h"
#include "platform/rx/qt/MainAsyncScheduler.h"
#include "platform/rx/qt/MainScheduler.h"
#include "platform/timers/TimerFdTimers.h"
#include "tests/streams/QtApplication.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::runLoopTurns;
using testing::runLoopUntil;

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

// The wall-clock scheduler as the application makes it on Linux.
std::shared_ptr<WallTimeScheduler> linuxWallTime() {
    return std::make_shared<WallTimeScheduler>(std::make_shared<TimerFdTimers>(), rx::MainScheduler::instance());
}

std::size_t openFileCount() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST_F(MainLoop, mainSchedulerRunsInlineOnTheMainThreadAndPostsFromOthers) {
    bool inline_ = false;
    rx::MainScheduler::instance()->scheduleNow([&] { inline_ = true; });
    EXPECT_TRUE(inline_);

    std::atomic<bool> ranOnMain{false};
    const auto mainThread = std::this_thread::get_id();
    std::thread([&] {
        rx::MainScheduler::instance()->scheduleNow([&] { ranOnMain = std::this_thread::get_id() == mainThread; });
    }).join();
    EXPECT_FALSE(ranOnMain.load());
    EXPECT_TRUE(runLoopUntil([&] { return ranOnMain.load(); }));
}

TEST_F(MainLoop, mainAsyncSchedulerAlwaysRunsInALaterTurn) {
    int runs = 0;
    rx::MainAsyncScheduler::instance()->scheduleNow([&] { ++runs; });
    const auto cancelled = rx::MainAsyncScheduler::instance()->scheduleNow([&] { runs += 10; });
    cancelled.dispose();
    EXPECT_EQ(runs, 0);
    runLoopTurns(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(MainLoop, delayedMainWorkRunsLaterAndDisposalCancelsIt) {
    int runs = 0;
    rx::MainScheduler::instance()->scheduleAfter(0ms, [&] { ++runs; });
    const auto cancelled = rx::MainScheduler::instance()->scheduleAfter(0ms, [&] { runs += 10; });
    cancelled.dispose();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(runLoopUntil([&] { return runs > 0; }));
    runLoopTurns(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(MainLoop, wallTimeDeadlineAlreadyPastFiresOnTheNextTurnNotInsideTheCall) {
    const auto scheduler = linuxWallTime();
    int runs = 0;
    scheduler->scheduleAfter(-5s, [&] { ++runs; });
    scheduler->scheduleAfter(0s, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(runLoopUntil([&] { return runs == 2; }));
}

TEST_F(MainLoop, wallTimeDisposalCancelsAndEveryTimerSharesOneDescriptor) {
    const auto scheduler = linuxWallTime();
    runLoopTurns(2);
    const auto filesBefore = openFileCount();
    bool ran = false;
    {
        const auto pending = scheduler->scheduleAfter(-1s, [&] { ran = true; });
        const auto later = scheduler->scheduleAfter(1h, [&] { ran = true; });
        std::vector<rx::Disposable> many;
        for (int index = 0; index < 50; ++index) {
            many.push_back(scheduler->scheduleAfter(std::chrono::minutes(index + 1), [&] { ran = true; }));
        }
        EXPECT_EQ(openFileCount(), filesBefore);
        for (const auto& timer : many) {
            timer.dispose();
        }
        pending.dispose();
        later.dispose();
        later.dispose();
    }
    runLoopTurns(5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(openFileCount(), filesBefore);
}

TEST_F(MainLoop, wallTimeTimerIsReleasedAfterItFires) {
    const auto scheduler = linuxWallTime();
    runLoopTurns(2);
    const auto filesBefore = openFileCount();
    bool ran = false;
    scheduler->scheduleAfter(0s, [&] { ran = true; });
    EXPECT_TRUE(runLoopUntil([&] { return ran; }));
    runLoopTurns(3);
    EXPECT_EQ(openFileCount(), filesBefore);
}

TEST_F(MainLoop, wallTimeTimersFireInDeadlineOrderWhateverTheOrderTheyWereArmedIn) {
    const auto scheduler = linuxWallTime();
    std::vector<int> fired;
    const auto third = scheduler->scheduleAfter(-1s, [&] { fired.push_back(3); });
    const auto first = scheduler->scheduleAfter(-3s, [&] { fired.push_back(1); });
    const auto cancelled = scheduler->scheduleAfter(-4s, [&] { fired.push_back(0); });
    const auto second = scheduler->scheduleAfter(-2s, [&] { fired.push_back(2); });
    const auto later = scheduler->scheduleAfter(1h, [&] { fired.push_back(4); });
    cancelled.dispose();
    EXPECT_TRUE(runLoopUntil([&] { return fired.size() >= 3; }));
    runLoopTurns(3);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace vantor
