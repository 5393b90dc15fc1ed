#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Rx.h"
#include "tests/rx/Recorder.h"

namespace vantor::rx {
namespace {

// A piece of captured state whose release the tests watch.
struct Token {};

// A view model that owns its subject, as a popover's model does.
struct Owner {
    PublishSubject<int> taps;
};

TEST(Lifetime, subjectOutlivesItsDeliveryWhenAnObserverDestroysItsOwner) {
    auto owner = std::make_unique<Owner>();
    int laterCalls = 0;
    const auto closes = owner->taps.subscribe([&](int) { owner.reset(); });
    const auto later = owner->taps.subscribe([&](int) { ++laterCalls; });
    owner->taps.onNext(1); // under AddressSanitizer a use after free before the fix
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(laterCalls, 1);
}

TEST(Lifetime, subjectOutlivesItsCompletionWhenAnObserverDestroysItsOwner) {
    auto owner = std::make_unique<Owner>();
    const auto closes = owner->taps.subscribe([](int) {}, {}, [&] { owner.reset(); });
    owner->taps.onCompleted();
    EXPECT_EQ(owner, nullptr);
}

// The ways a subscription ends; each must let its observer's captured state go although the
// handle is kept.
struct EndingCase {
    std::string name;
    // Subscribes an observer holding the token to a stream of the subject and ends it.
    std::function<Disposable(PublishSubject<int>&, std::shared_ptr<Token>)> subscribeAndEnd;
};

class SubscriptionEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(SubscriptionEnding, releasesTheObserversStateAlthoughTheHandleIsKept) {
    PublishSubject<int> subject;
    auto token = std::make_shared<Token>();
    const std::weak_ptr<Token> watch = token;
    const Disposable kept = GetParam().subscribeAndEnd(subject, std::move(token));
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(kept.isDisposed());
}

INSTANTIATE_TEST_SUITE_P(
    Rx, SubscriptionEnding,
    ::testing::Values(EndingCase{"completedChain",
                                 [](PublishSubject<int>&, std::shared_ptr<Token> token) {
                                     return (just(1) | map([](int v) { return v + 1; })).subscribe([token](int) {});
                                 }},
                      EndingCase{"disposedChain",
                                 [](PublishSubject<int>& subject, std::shared_ptr<Token> token) {
                                     auto handle = (subject | map([](int v) { return v; })).subscribe([token](int) {});
                                     handle.dispose();
                                     return handle;
                                 }},
                      EndingCase{"disposedSubjectSubscription",
                                 [](PublishSubject<int>& subject, std::shared_ptr<Token> token) {
                                     auto handle = subject.subscribe([token](int) {});
                                     handle.dispose();
                                     return handle;
                                 }},
                      EndingCase{"observerThatDisposesItself",
                                 [](PublishSubject<int>& subject, std::shared_ptr<Token> token) {
                                     auto self = std::make_shared<Disposable>();
                                     *self = (subject | filter([](int) { return true; })).subscribe([token, self](int) {
                                         self->dispose();
                                     });
                                     subject.onNext(1);
                                     return *self;
                                 }},
                      EndingCase{"failedChain",
                                 [](PublishSubject<int>& subject, std::shared_ptr<Token> token) {
                                     auto handle = (subject | map([](int v) {
                                                        return v;
                                                    })).subscribe([token](int) {}, [](std::exception_ptr) {});
                                     subject.onError(testing::failure("gone"));
                                     return handle;
                                 }}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(Lifetime, manyCompletedSubscriptionsInABagKeepNoCallbacks) {
    auto token = std::make_shared<Token>();
    DisposeBag bag;
    for (int index = 0; index < 1000; ++index) {
        (just(index) | map([](int v) { return v * 2; })).subscribe([token](int) {}).disposedBy(bag);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(Lifetime, sharedStreamFollowedByAnOperatorIsReleasedWithItsSource) {
    auto token = std::make_shared<Token>();
    const std::weak_ptr<Token> watch = token;
    {
        PublishSubject<int> source;
        const auto shared = source | shareReplay();
        // Never disposed.
        [[maybe_unused]] const auto running = (shared | map([](int v) { return v; })).subscribe([token](int) {});
        token.reset();
        source.onNext(1);
    }
    EXPECT_TRUE(watch.expired());
}

// How a throw from the subscriber's own callback comes out: the same way whether the
// subscriber sits on a subject or behind an operator.
struct ThrowCase {
    std::string name;
    std::function<Observable<int>(const PublishSubject<int>&)> stream;
};

class SubscriberThrow : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(SubscriberThrow, goesBackToTheSenderAndIsNotTheStreamsError) {
    PublishSubject<int> subject;
    bool gotError = false;
    const auto subscription = GetParam().stream(subject).subscribe([](int) { throw std::runtime_error("subscriber"); },
                                                                   [&](std::exception_ptr) { gotError = true; });
    EXPECT_THROW(subject.onNext(1), std::runtime_error);
    EXPECT_FALSE(gotError);
}

INSTANTIATE_TEST_SUITE_P(
    Rx, SubscriberThrow,
    ::testing::Values(
        ThrowCase{"subject", [](const PublishSubject<int>& s) { return s.asObservable(); }},
        ThrowCase{"map", [](const PublishSubject<int>& s) { return s | map([](int v) { return v; }); }},
        ThrowCase{"filter", [](const PublishSubject<int>& s) { return s | filter([](int) { return true; }); }},
        ThrowCase{"distinct", [](const PublishSubject<int>& s) { return s | distinctUntilChanged(); }},
        ThrowCase{"scan", [](const PublishSubject<int>& s) { return s | scan(0, [](int a, int v) { return a + v; }); }},
        ThrowCase{
            "compactMap",
            [](const PublishSubject<int>& s) { return s | compactMap([](int v) { return std::optional<int>(v); }); }},
        ThrowCase{"combineLatest",
                  [](const PublishSubject<int>& s) {
                      return combineLatest(s, just(1), [](int a, int b) { return a + b; });
                  }}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(FlatMapFirst, makesNoStreamForAValueItDrops) {
    PublishSubject<int> outer;
    PublishSubject<int> inner;
    std::vector<int> selected;
    const auto subscription = (outer | flatMapFirst([&](int v) {
                                   selected.push_back(v);
                                   return inner.asObservable();
                               })).subscribe([](int) {});
    outer.onNext(1);
    outer.onNext(2);
    outer.onNext(3);
    inner.onCompleted();
    EXPECT_EQ(selected, (std::vector<int>{1}));
}

} // namespace
} // namespace vantor::rx
