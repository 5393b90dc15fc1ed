#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/rx/Rx.h"

namespace vantor::rx {
namespace {

constexpr int threadCount = 4;
constexpr int valuesPerThread = 2000;

// A value tagged with the thread that sent it.
struct Tagged {
    int thread;
    int sequence;
};

// Checks what one observer receives: no two calls at once, and each thread's values in the
// order that thread sent them.
class SerialChecker {
public:
    void receive(const Tagged& value) {
        if (inside_.fetch_add(1) != 0) {
            overlaps_.fetch_add(1);
        }
        if (value.sequence != next_[value.thread]) {
            ++outOfOrder_;
        }
        next_[value.thread] = value.sequence + 1;
        ++received_;
        inside_.fetch_sub(1);
    }

    int received() const { return received_; }
    int overlaps() const { return overlaps_.load(); }
    int outOfOrder() const { return outOfOrder_; }

private:
    std::atomic<int> inside_{0};
    std::atomic<int> overlaps_{0};
    int next_[threadCount] = {};
    int received_ = 0;
    int outOfOrder_ = 0;
};

// Runs the feeders at the same moment, one per thread.
template <class Feed>
void runFeeders(Feed feed) {
    std::latch start(threadCount);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&, thread] {
            start.arrive_and_wait();
            for (int sequence = 0; sequence < valuesPerThread; ++sequence) {
                feed(thread, sequence);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

TEST(Concurrency, subjectFedFromSeveralThreadsDeliversEverythingSerially) {
    PublishSubject<Tagged> subject;
    SerialChecker first;
    SerialChecker second;
    DisposeBag bag;
    subject.subscribe([&](const Tagged& v) { first.receive(v); }).disposedBy(bag);
    (subject | map([](const Tagged& v) { return v; }))
        .subscribe([&](const Tagged& v) { second.receive(v); })
        .disposedBy(bag);

    runFeeders([&](int thread, int sequence) { subject.onNext(Tagged{thread, sequence}); });

    for (const auto* checker : {&first, &second}) {
        EXPECT_EQ(checker->received(), threadCount * valuesPerThread);
        EXPECT_EQ(checker->overlaps(), 0);
        EXPECT_EQ(checker->outOfOrder(), 0);
    }
}

TEST(Concurrency, mergeOfSourcesFedOnSeveralThreadsDeliversEverythingSerially) {
    std::vector<PublishSubject<Tagged>> subjects(threadCount);
    std::vector<Observable<Tagged>> sources(subjects.begin(), subjects.end());
    SerialChecker checker;
    const auto subscription = merge(sources).subscribe([&](const Tagged& v) { checker.receive(v); });

    runFeeders([&](int thread, int sequence) {
        subjects[static_cast<std::size_t>(thread)].onNext(Tagged{thread, sequence});
    });

    EXPECT_EQ(checker.received(), threadCount * valuesPerThread);
    EXPECT_EQ(checker.overlaps(), 0);
    EXPECT_EQ(checker.outOfOrder(), 0);
    subscription.dispose();
}

TEST(Concurrency, combineLatestFedOnSeveralThreadsKeepsEachSourcesOrder) {
    std::vector<BehaviorSubject<int>> subjects;
    for (int index = 0; index < threadCount; ++index) {
        subjects.emplace_back(-1);
    }
    std::vector<Observable<int>> sources(subjects.begin(), subjects.end());
    std::atomic<int> inside{0};
    int overlaps = 0;
    int received = 0;
    int backwards = 0;
    std::vector<int> last(threadCount, -1);
    const auto subscription = combineLatest(sources).subscribe([&](const std::vector<int>& values) {
        overlaps += inside.fetch_add(1) != 0 ? 1 : 0;
        for (std::size_t index = 0; index < values.size(); ++index) {
            backwards += values[index] < last[index] ? 1 : 0;
            last[index] = values[index];
        }
        ++received;
        inside.fetch_sub(1);
    });

    runFeeders([&](int thread, int sequence) { subjects[static_cast<std::size_t>(thread)].onNext(sequence); });

    EXPECT_EQ(received, 1 + threadCount * valuesPerThread);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(last, std::vector<int>(threadCount, valuesPerThread - 1));
    subscription.dispose();
}

TEST(Concurrency, feedbackLoopWhileOtherThreadsFeedDoesNotDeadlock) {
    PublishSubject<int> subject;
    std::atomic<int> received{0};
    const auto subscription = subject.subscribe([&](int value) {
        received.fetch_add(1);
        if (value % 2 == 1) {
            subject.onNext(value + 1); // an odd value feeds its even successor back
        }
    });

    runFeeders([&](int, int sequence) { subject.onNext(sequence * 2 + 1); });

    EXPECT_EQ(received.load(), 2 * threadCount * valuesPerThread);
    subscription.dispose();
}

TEST(Concurrency, observeOnABackgroundQueueDeliversSeriallyInOrder) {
    PublishSubject<Tagged> subject;
    SerialChecker checker;
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;
    const auto subscription =
        (subject | observeOn(std::make_shared<BackgroundScheduler>())).subscribe([&](const Tagged& v) {
            checker.receive(v);
            const std::lock_guard lock(mutex);
            if (++count == threadCount * valuesPerThread) {
                done.notify_one();
            }
        });

    runFeeders([&](int thread, int sequence) { subject.onNext(Tagged{thread, sequence}); });

    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return count == threadCount * valuesPerThread; });
    EXPECT_EQ(checker.overlaps(), 0);
    EXPECT_EQ(checker.outOfOrder(), 0);
    subscription.dispose();
}

TEST(Concurrency, backgroundSchedulerRunsDelayedWorkAndCancels) {
    const auto scheduler = std::make_shared<BackgroundScheduler>();
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    std::atomic<bool> cancelledRan{false};
    const auto cancelled = scheduler->scheduleAfter(std::chrono::hours(1), [&] { cancelledRan = true; });
    cancelled.dispose();
    scheduler->scheduleAfter(std::chrono::milliseconds(1), [&] {
        const std::lock_guard lock(mutex);
        ran = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return ran; });
    EXPECT_FALSE(cancelledRan.load());
}

} // namespace
} // namespace vantor::rx
