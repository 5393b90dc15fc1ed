#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "platform/rx/Rx.h"
#include "tests/rx/Recorder.h"

namespace vantor::rx {
namespace {

using testing::Recorder;

// A source that counts its subscriptions and the live ones.
struct CountedSource {
    PublishSubject<int> subject;
    int subscriptions = 0;
    int disposals = 0;

    Observable<int> observable() {
        return subject |
               doOn(DoCallbacks<int>{.onSubscribe = [this] { ++subscriptions; }, .onDispose = [this] { ++disposals; }});
    }
};

TEST(ShareReplay, sharesOneSubscriptionAndReplaysTheLatest) {
    CountedSource source;
    const auto shared = source.observable() | shareReplay();
    Recorder<int> first;
    Recorder<int> second;
    const auto a = shared.subscribe(first.observer());
    source.subject.onNext(1);
    source.subject.onNext(2);
    const auto b = shared.subscribe(second.observer());
    source.subject.onNext(3);
    EXPECT_EQ(source.subscriptions, 1);
    EXPECT_EQ(first.values(), (std::vector{1, 2, 3}));
    EXPECT_EQ(second.values(), (std::vector{2, 3}));
    a.dispose();
    b.dispose();
}

TEST(ShareReplay, lastSubscriberLeavingDisconnectsAndALaterOneStartsAfresh) {
    CountedSource source;
    const auto shared = source.observable() | shareReplay();
    Recorder<int> first;
    const auto a = shared.subscribe(first.observer());
    const auto b = shared.subscribe([](int) {});
    source.subject.onNext(1);
    a.dispose();
    EXPECT_EQ(source.disposals, 0);
    b.dispose();
    b.dispose();
    EXPECT_EQ(source.disposals, 1);
    EXPECT_FALSE(source.subject.hasObservers());

    Recorder<int> later;
    const auto c = shared.subscribe(later.observer());
    EXPECT_TRUE(later.values().empty()); // nothing replayed from the old connection
    source.subject.onNext(2);
    EXPECT_EQ(later.values(), (std::vector{2}));
    EXPECT_EQ(source.subscriptions, 2);
    c.dispose();
}

TEST(ShareReplay, lastSubscriberLeavingDisconnectsEvenAfterTheSharedObservableIsGone) {
    CountedSource source;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    Disposable subscription;
    {
        const auto shared = source.observable() | shareReplay();
        subscription = (shared | map([](int v) { return v; })).subscribe([token](int) {});
        token.reset();
    }
    source.subject.onNext(1);
    EXPECT_FALSE(watch.expired()) << "a running subscription outlives the observable it came from";
    subscription.dispose();
    EXPECT_EQ(source.disposals, 1);
    EXPECT_FALSE(source.subject.hasObservers());
    EXPECT_TRUE(watch.expired());
}

TEST(ShareReplay, completionEndsSubscribersAndTheNextSubscriptionReconnects) {
    int subscriptions = 0;
    const auto shared = create<int>([&](const Observer<int>& observer) {
                            ++subscriptions;
                            observer.onNext(subscriptions);
                            observer.onCompleted();
                            return Disposable();
                        }) |
                        shareReplay();
    Recorder<int> first;
    std::ignore = shared.subscribe(first.observer());
    Recorder<int> second;
    std::ignore = shared.subscribe(second.observer());
    EXPECT_EQ(first.values(), (std::vector{1}));
    EXPECT_TRUE(first.completed());
    EXPECT_EQ(second.values(), (std::vector{2}));
    EXPECT_TRUE(second.completed());
}

} // namespace
} // namespace vantor::rx
