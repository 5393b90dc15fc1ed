#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/rx/Rx.h"
#include "platform/rx/detail/ScheduledItem.h"
#include "platform/rx/detail/ThreadPool.h"
#include "tests/rx/Recorder.h"

namespace vantor::rx {
namespace {

using namespace std::chrono_literals;

// A one-shot signal between two threads.
class Signal {
public:
    void raise() { promise_.set_value(); }
    void wait() { future_.wait(); }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
};

// Counts calls that overlap another call on the same observer.
struct OverlapCheck {
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    void enter() {
        if (inside.fetch_add(1) != 0) {
            overlaps.fetch_add(1);
        }
    }
    void leave() { inside.fetch_sub(1); }
};

TEST(DeliveryRules, throwingSelectorFailsTheStreamOnlyAfterTheInnerValueBeingDelivered) {
    PublishSubject<int> outer;
    PublishSubject<int> inner;
    OverlapCheck check;
    Signal innerValueEntered;
    Signal outerReturned;
    std::atomic<bool> failed{false};
    const auto subscription = (outer | flatMapLatest([&](int v) {
                                   if (v == 2) {
                                       throw std::runtime_error("selector");
                                   }
                                   return inner.asObservable();
                               }))
                                  .subscribe(
                                      [&](int) {
                                          check.enter();
                                          innerValueEntered.raise();
                                          outerReturned.wait();
                                          check.leave();
                                      },
                                      [&](std::exception_ptr) {
                                          check.enter();
                                          failed = true;
                                          check.leave();
                                      });
    outer.onNext(1);
    std::thread other([&] { inner.onNext(10); });
    innerValueEntered.wait();
    outer.onNext(2);
    outerReturned.raise();
    other.join();
    EXPECT_TRUE(failed.load());
    EXPECT_EQ(check.overlaps.load(), 0);
}

TEST(DeliveryRules, concatSubscribesEverySourceWhenTheyCompleteOnOtherThreads) {
    const auto background = std::make_shared<BackgroundScheduler>();
    for (int round = 0; round < 50; ++round) {
        std::vector<Observable<int>> sources;
        for (int index = 0; index < 4; ++index) {
            sources.push_back(just(index) | subscribeOn(background));
        }
        std::promise<void> done;
        testing::Recorder<int> recorder;
        const auto subscription = concat(sources).subscribe(
            Observer<int>::make([&](int v) { recorder.observer().onNext(v); }, {}, [&] { done.set_value(); }));
        ASSERT_EQ(done.get_future().wait_for(30s), std::future_status::ready) << "round " << round;
        EXPECT_EQ(recorder.values(), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(DeliveryRules, newBehaviorSubscriberHasTheCurrentValueWhileAnotherThreadDelivers) {
    BehaviorSubject<int> subject(0);
    Signal delivering;
    Signal subscribed;
    const auto slow = subject.subscribe([&](int v) {
        if (v == 1) {
            delivering.raise();
            subscribed.wait();
        }
    });
    std::thread other([&] { subject.onNext(1); });
    delivering.wait();
    testing::Recorder<int> late;
    const auto subscription = subject.subscribe(late.observer());
    const auto atSubscription = late.values();
    subscribed.raise();
    other.join();
    EXPECT_EQ(atSubscription, (std::vector<int>{1}));
    EXPECT_EQ(late.values(), (std::vector<int>{1}));
}

TEST(DeliveryRules, withLatestFromSubscribedDuringAnotherThreadsDeliveryUsesTheCurrentState) {
    BehaviorSubject<int> state(0);
    PublishSubject<int> taps;
    Signal delivering;
    Signal subscribed;
    const auto slow = state.subscribe([&](int v) {
        if (v == 5) {
            delivering.raise();
            subscribed.wait();
        }
    });
    std::thread other([&] { state.onNext(5); });
    delivering.wait();
    testing::Recorder<int> recorder;
    const auto subscription = (taps | withLatestFrom(state)).subscribe(recorder.observer());
    taps.onNext(1);
    subscribed.raise();
    other.join();
    EXPECT_EQ(recorder.values(), (std::vector<int>{5}));
}

// Runs the body on another thread and reports whether it finished in time (a deadlock
// otherwise; the stuck thread is left behind).
bool finishes(std::function<void()> body) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(body));
    auto future = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    return future.wait_for(30s) == std::future_status::ready;
}

TEST(DeliveryRules, combineFunctionMayFeedAnotherInputOfTheSameOperator) {
    PublishSubject<int> a;
    PublishSubject<int> b;
    testing::Recorder<int> combined;
    testing::Recorder<int> fromZip;
    testing::Recorder<int> fromLatest;
    EXPECT_TRUE(finishes([&] {
        const auto first = combineLatest(a, b, [&](int x, int y) {
                               if (x == 1 && y == 0) {
                                   b.onNext(7);
                               }
                               return x + y;
                           }).subscribe(combined.observer());
        const auto second = zip(a, b, [&](int x, int y) {
                                if (x == 2) {
                                    b.onNext(100);
                                }
                                return x * y;
                            }).subscribe(fromZip.observer());
        const auto third = (a | withLatestFrom(b, [&](int x, int y) {
                                if (x == 3) {
                                    b.onNext(50);
                                }
                                return x + y;
                            })).subscribe(fromLatest.observer());
        b.onNext(0);
        a.onNext(1);
        a.onNext(2);
        a.onNext(3);
    }));
    EXPECT_EQ(combined.values(), (std::vector<int>{1, 8, 9, 102, 103, 53}));
    EXPECT_EQ(fromLatest.values(), (std::vector<int>{8, 102, 103}));
}

TEST(DeliveryRules, createSerialisesAProducerThatSendsFromTwoThreads) {
    OverlapCheck check;
    int received = 0; // unguarded on purpose: ThreadSanitizer sees overlapping calls
    const auto stream = create<int>([](const Observer<int>& observer) {
        std::thread first([observer] {
            for (int i = 0; i < 2000; ++i) {
                observer.onNext(i);
            }
        });
        std::thread second([observer] {
            for (int i = 0; i < 2000; ++i) {
                observer.onNext(i);
            }
        });
        first.join();
        second.join();
        observer.onCompleted();
        return Disposable();
    });
    bool completed = false;
    const auto subscription = stream.subscribe(
        [&](int) {
            check.enter();
            ++received;
            check.leave();
        },
        {}, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(received, 4000);
    EXPECT_EQ(check.overlaps.load(), 0);
}

TEST(DeliveryRules, cancelledDelayedBackgroundWorkLeavesThePoolAtOnce) {
    auto& pool = detail::ThreadPool::shared();
    const auto before = pool.delayedCount();
    BackgroundScheduler scheduler;
    std::vector<Disposable> timers;
    for (int index = 0; index < 1000; ++index) {
        timers.push_back(scheduler.scheduleAfter(1h, [] {}));
    }
    EXPECT_EQ(pool.delayedCount(), before + 1000);
    for (const auto& timer : timers) {
        timer.dispose();
    }
    EXPECT_EQ(pool.delayedCount(), before);
}

// Polls the condition on the test's thread for up to five seconds.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(DeliveryRules, thePoolStartsThreadsAsWorkComesAndEndsThemWhenIdle) {
    detail::ThreadPool pool(4, std::chrono::milliseconds(50));
    EXPECT_EQ(pool.threadCount(), 0u) << "no thread before any work";
    std::latch started(3);
    std::latch release(1);
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) {
        pool.post(std::make_shared<detail::ScheduledItem>(ScheduledAction([&] {
            started.count_down();
            release.wait();
            ++ran;
            return Disposable();
        })));
    }
    started.wait(); // three items at once: three threads
    EXPECT_EQ(pool.threadCount(), 3u);
    release.count_down();
    EXPECT_TRUE(eventually([&] { return ran == 3 && pool.threadCount() == 0; })) << "idle threads stayed";

    // A delayed item still runs with no thread left, and the pool is idle again after it.
    std::atomic<bool> late{false};
    pool.postAt(std::chrono::steady_clock::now() + std::chrono::milliseconds(20),
                std::make_shared<detail::ScheduledItem>(ScheduledAction([&] {
                    late = true;
                    return Disposable();
                })));
    EXPECT_TRUE(eventually([&] { return late.load(); }));
    EXPECT_TRUE(eventually([&] { return pool.threadCount() == 0; }));
}

} // namespace
} // namespace vantor::rx
