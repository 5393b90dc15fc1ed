#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

#include <vector>

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "tests/rx/Recorder.h"

namespace vantor::rx {
namespace {

using testing::failure;
using testing::Recorder;

TEST(PublishSubject, sendsOnlyWhatComesAfterSubscription) {
    PublishSubject<int> subject;
    subject.onNext(1);
    Recorder<int> recorder;
    const auto subscription = subject.subscribe(recorder.observer());
    subject.onNext(2);
    subject.onNext(2);
    EXPECT_EQ(recorder.values(), (std::vector{2, 2}));
    subscription.dispose();
}

TEST(PublishSubject, endsPresentAndLaterSubscribers) {
    PublishSubject<int> subject;
    Recorder<int> early;
    const auto subscription = subject.subscribe(early.observer());
    subject.onError(failure("boom"));
    subject.onNext(3);
    subject.onCompleted();
    Recorder<int> late;
    std::ignore = subject.subscribe(late.observer());

    EXPECT_EQ(early.errorMessage(), "boom");
    EXPECT_EQ(late.errorMessage(), "boom");
    EXPECT_TRUE(early.values().empty());
    EXPECT_EQ(early.violations(), 0);
    EXPECT_FALSE(subject.hasObservers());
}

TEST(PublishSubject, disposalStopsDeliveryEvenDuringAnotherSubscribersCall) {
    PublishSubject<int> subject;
    Recorder<int> second;
    Disposable secondSubscription;
    const auto first = subject.subscribe([&](int) { secondSubscription.dispose(); });
    secondSubscription = subject.subscribe(second.observer());
    subject.onNext(1);
    EXPECT_TRUE(second.values().empty());
    EXPECT_EQ(subject.hasObservers(), true);
    first.dispose();
    EXPECT_FALSE(subject.hasObservers());
}

TEST(PublishSubject, feedbackFromItsOwnObserverIsQueuedNotNested) {
    PublishSubject<int> subject;
    std::vector<int> seen;
    const auto subscription = subject.subscribe([&](int value) {
        seen.push_back(value);
        if (value < 3) {
            subject.onNext(value + 1);
            seen.push_back(-value); // runs before the fed value arrives
        }
    });
    subject.onNext(1);
    EXPECT_EQ(seen, (std::vector{1, -1, 2, -2, 3}));
    subscription.dispose();
}

// The sender passes its own state; the first subscriber's reaction changes that state (as a
// grid cell's date changes when a click moves the month). Every subscriber still gets the
// value that was sent.
TEST(Subjects, everySubscriberGetsTheValueAsSentThoughAnEarlierOneChangesTheSendersState) {
    struct Case {
        const char* name;
        std::function<std::pair<Observer<std::vector<int>>, Observable<std::vector<int>>>()> make;
    };
    const std::vector<Case> cases{
        {"publish",
         [] {
             PublishSubject<std::vector<int>> subject;
             return std::pair(subject.asObserver(), subject.asObservable());
         }},
        {"behavior",
         [] {
             BehaviorSubject<std::vector<int>> subject(std::vector<int>{});
             return std::pair(subject.asObserver(), subject.asObservable());
         }},
    };
    for (const auto& c : cases) {
        auto [input, output] = c.make();
        std::vector<int> state{1, 2, 3};
        std::vector<std::vector<int>> seen;
        DisposeBag bag;
        output
            .subscribe([&](const std::vector<int>& value) {
                if (!value.empty()) {
                    seen.push_back(value);
                    state.assign(100, 7); // reallocates: a kept reference would dangle
                }
            })
            .disposedBy(bag);
        output
            .subscribe([&](const std::vector<int>& value) {
                if (!value.empty()) {
                    seen.push_back(value);
                }
            })
            .disposedBy(bag);
        input.onNext(state);
        EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 2, 3}, {1, 2, 3}})) << c.name;
    }
}

TEST(PublishSubject, observerSideFeedsTheSubject) {
    PublishSubject<int> subject;
    Recorder<int> recorder;
    const auto subscription = subject.subscribe(recorder.observer());
    const Observer<int> input = subject.asObserver();
    input.onNext(5);
    input.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector{5}));
    EXPECT_TRUE(recorder.completed());
}

TEST(BehaviorSubject, replaysCurrentValueThenFollowsChanges) {
    BehaviorSubject<int> subject(1);
    subject.onNext(2);
    Recorder<int> recorder;
    const auto subscription = subject.subscribe(recorder.observer());
    subject.onNext(3);
    EXPECT_EQ(recorder.values(), (std::vector{2, 3}));
    EXPECT_EQ(subject.value(), 3);
    subscription.dispose();
}

TEST(BehaviorSubject, subscribingFromInsideDeliveryGetsCurrentValueOnce) {
    BehaviorSubject<int> subject(0);
    Recorder<int> inner;
    DisposeBag bag;
    const auto outer = subject.subscribe([&](int value) {
        if (value == 1) {
            subject.subscribe(inner.observer()).disposedBy(bag);
            subject.onNext(2);
        }
    });
    subject.onNext(1);
    EXPECT_EQ(inner.values(), (std::vector{1, 2}));
    outer.dispose();
}

TEST(BehaviorSubject, valueRethrowsTheError) {
    BehaviorSubject<int> subject(1);
    subject.onError(failure("gone"));
    EXPECT_THROW(subject.value(), std::runtime_error);
    Recorder<int> late;
    std::ignore = subject.subscribe(late.observer());
    EXPECT_EQ(late.errorMessage(), "gone");
    EXPECT_TRUE(late.values().empty());
}

TEST(DisposeBag, disposesOnDestructionAndOnReplacement) {
    PublishSubject<int> subject;
    Recorder<int> recorder;
    {
        DisposeBag bag;
        subject.subscribe(recorder.observer()).disposedBy(bag);
        subject.onNext(1);
    }
    subject.onNext(2);
    DisposeBag bag;
    subject.subscribe(recorder.observer()).disposedBy(bag);
    subject.onNext(3);
    bag = DisposeBag();
    subject.onNext(4);
    EXPECT_EQ(recorder.values(), (std::vector{1, 3}));
    EXPECT_FALSE(subject.hasObservers());
}

} // namespace
} // namespace vantor::rx
