#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/rx/Rx.h"
#include "tests/rx/Recorder.h"

namespace vantor::rx {
namespace {

using testing::failure;
using testing::Recorder;

TEST(CombineLatest, sendsOnceEverySourceHasAValueThenOnEachChange) {
    PublishSubject<int> a;
    PublishSubject<std::string> b;
    Recorder<std::string> recorder;
    const auto subscription = combineLatest(a, b, [](int n, const std::string& s) {
                                  return s + std::to_string(n);
                              }).subscribe(recorder.observer());
    a.onNext(1);
    a.onNext(2);
    b.onNext("x");
    a.onNext(3);
    b.onNext("y");
    EXPECT_EQ(recorder.values(), (std::vector<std::string>{"x2", "x3", "y3"}));
    subscription.dispose();
}

TEST(CombineLatest, completesWhenAllCompleteOrOneCompletesEmpty) {
    PublishSubject<int> a;
    PublishSubject<int> b;
    Recorder<std::tuple<int, int>> both;
    const auto first = combineLatest(a, b).subscribe(both.observer());
    a.onNext(1);
    b.onNext(2);
    a.onCompleted();
    EXPECT_FALSE(both.completed());
    b.onNext(3);
    b.onCompleted();
    EXPECT_EQ(both.values(), (std::vector<std::tuple<int, int>>{{1, 2}, {1, 3}}));
    EXPECT_TRUE(both.completed());

    PublishSubject<int> c;
    Recorder<std::tuple<int, int>> early;
    const auto second = combineLatest(c, never<int>()).subscribe(early.observer());
    c.onCompleted();
    EXPECT_TRUE(early.completed());
}

TEST(CombineLatest, failsWhenAnySourceFails) {
    PublishSubject<int> a;
    BehaviorSubject<int> b(0);
    BehaviorSubject<int> c(0);
    Recorder<int> recorder;
    const auto subscription =
        combineLatest(a, b, c, [](int x, int y, int z) { return x + y + z; }).subscribe(recorder.observer());
    a.onNext(1);
    c.onError(failure("c failed"));
    a.onNext(2);
    EXPECT_EQ(recorder.values(), (std::vector{1}));
    EXPECT_EQ(recorder.errorMessage(), "c failed");
    EXPECT_FALSE(a.hasObservers());
    EXPECT_FALSE(b.hasObservers());
}

TEST(CombineLatest, fourSourcesAndVectorForm) {
    Recorder<int> four;
    std::ignore = combineLatest(just(1), just(2), just(3), just(4), [](int a, int b, int c, int d) {
                      return a * 1000 + b * 100 + c * 10 + d;
                  }).subscribe(four.observer());
    EXPECT_EQ(four.values(), (std::vector{1234}));
    EXPECT_TRUE(four.completed());

    PublishSubject<int> a;
    BehaviorSubject<int> b(5);
    Recorder<std::vector<int>> vector;
    const auto subscription = combineLatest(std::vector<Observable<int>>{a, b}).subscribe(vector.observer());
    a.onNext(1);
    b.onNext(6);
    EXPECT_EQ(vector.values(), (std::vector<std::vector<int>>{{1, 5}, {1, 6}}));

    Recorder<std::vector<int>> none;
    std::ignore = combineLatest(std::vector<Observable<int>>{}).subscribe(none.observer());
    EXPECT_TRUE(none.completed());
}

TEST(WithLatestFrom, pairsEachSourceValueWithTheOthersLatest) {
    PublishSubject<int> source;
    PublishSubject<std::string> other;
    Recorder<std::string> recorder;
    const auto subscription = (source | withLatestFrom(other, [](int n, const std::string& s) {
                                   return s + std::to_string(n);
                               })).subscribe(recorder.observer());
    source.onNext(1); // dropped: no other value yet
    other.onNext("a");
    other.onNext("b");
    source.onNext(2);
    source.onNext(3);
    other.onCompleted();
    source.onNext(4);
    source.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector<std::string>{"b2", "b3", "b4"}));
    EXPECT_TRUE(recorder.completed());
}

TEST(WithLatestFrom, withoutFunctionSendsTheOthersValue) {
    PublishSubject<Unit> taps;
    BehaviorSubject<int> state(7);
    Recorder<int> recorder;
    const auto subscription = (taps | withLatestFrom(state)).subscribe(recorder.observer());
    taps.onNext(unit);
    EXPECT_EQ(recorder.values(), (std::vector{7}));
    subscription.dispose();
}

TEST(Zip, pairsInOrderAndEndsWhenAnEndedSourceIsUsedUp) {
    PublishSubject<int> a;
    PublishSubject<char> b;
    Recorder<std::tuple<int, char>> recorder;
    const auto subscription = zip(a, b).subscribe(recorder.observer());
    a.onNext(1);
    a.onNext(2);
    a.onNext(3);
    a.onCompleted();
    b.onNext('x');
    EXPECT_FALSE(recorder.completed());
    b.onNext('y');
    b.onNext('z');
    EXPECT_EQ(recorder.values(), (std::vector<std::tuple<int, char>>{{1, 'x'}, {2, 'y'}, {3, 'z'}}));
    EXPECT_TRUE(recorder.completed());
}

TEST(Merge, interleavesAndCompletesWhenAllComplete) {
    PublishSubject<int> a;
    PublishSubject<int> b;
    Recorder<int> recorder;
    const auto subscription = merge(a, b).subscribe(recorder.observer());
    a.onNext(1);
    b.onNext(2);
    a.onCompleted();
    b.onNext(3);
    EXPECT_FALSE(recorder.completed());
    b.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector{1, 2, 3}));
    EXPECT_TRUE(recorder.completed());
}

TEST(Concat, subscribesTheNextOnlyAfterTheOneBeforeCompletes) {
    PublishSubject<int> a;
    PublishSubject<int> b;
    Recorder<int> recorder;
    const auto subscription = concat(a, b).subscribe(recorder.observer());
    b.onNext(0); // not yet subscribed
    a.onNext(1);
    EXPECT_FALSE(b.hasObservers());
    a.onCompleted();
    b.onNext(2);
    b.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector{1, 2}));
    EXPECT_TRUE(recorder.completed());
}

TEST(TakeUntil, completesWhenTheTriggerFiresNotWhenItCompletes) {
    PublishSubject<int> source;
    PublishSubject<Unit> trigger;
    Recorder<int> recorder;
    const auto subscription = (source | takeUntil(trigger)).subscribe(recorder.observer());
    source.onNext(1);
    trigger.onNext(unit);
    source.onNext(2);
    EXPECT_EQ(recorder.values(), (std::vector{1}));
    EXPECT_TRUE(recorder.completed());
    EXPECT_FALSE(source.hasObservers());
    EXPECT_FALSE(trigger.hasObservers());

    PublishSubject<Unit> quiet;
    Recorder<int> open;
    const auto second = (source | takeUntil(quiet)).subscribe(open.observer());
    quiet.onCompleted();
    source.onNext(3);
    EXPECT_EQ(open.values(), (std::vector{3}));
    EXPECT_FALSE(open.completed());
    second.dispose();
}

TEST(FlatMapLatest, disposesThePreviousInnerBeforeTheNextStarts) {
    PublishSubject<int> outer;
    PublishSubject<std::string> first;
    PublishSubject<std::string> second;
    std::vector<std::string> log;
    const auto inner = [&](int which) {
        const Observable<std::string> stream = which == 1 ? first : second;
        return stream | doOn(DoCallbacks<std::string>{
                            .onSubscribe = [&log, which] { log.push_back("subscribe " + std::to_string(which)); },
                            .onDispose = [&log, which] { log.push_back("dispose " + std::to_string(which)); },
                        });
    };
    Recorder<std::string> recorder;
    const auto subscription = (outer | flatMapLatest(inner)).subscribe(recorder.observer());
    outer.onNext(1);
    first.onNext("a");
    outer.onNext(2);
    first.onNext("stale");
    second.onNext("b");
    outer.onCompleted();
    EXPECT_FALSE(recorder.completed());
    second.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log, (std::vector<std::string>{"subscribe 1", "dispose 1", "subscribe 2", "dispose 2"}));
    EXPECT_TRUE(recorder.completed());
    EXPECT_FALSE(first.hasObservers());
}

TEST(FlatMapLatest, innerErrorFailsTheResult) {
    PublishSubject<int> outer;
    Recorder<int> recorder;
    const auto subscription =
        (outer | flatMapLatest([](int) { return error<int>(failure("inner")); })).subscribe(recorder.observer());
    outer.onNext(1);
    EXPECT_EQ(recorder.errorMessage(), "inner");
    EXPECT_FALSE(outer.hasObservers());
}

TEST(FlatMapFirst, dropsOuterValuesWhileAnInnerRuns) {
    PublishSubject<int> outer;
    PublishSubject<int> inner;
    Recorder<int> recorder;
    const auto subscription = (outer | flatMapFirst([&](int v) {
                                   return inner | map([v](int x) { return v * 10 + x; });
                               })).subscribe(recorder.observer());
    outer.onNext(1);
    outer.onNext(2); // dropped
    inner.onNext(1);
    inner.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector{11}));
    EXPECT_FALSE(recorder.completed());
    subscription.dispose();
}

} // namespace
} // namespace vantor::rx

namespace vantor::rx {
namespace {

// A two-source operator whose second source fails: the result fails and lets both go.
struct FailureCase {
    std::string name;
    std::function<Observable<int>(Observable<int>, Observable<int>)> apply;
};

class FailingSecondSource : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingSecondSource, failsTheResultAndReleasesBothSources) {
    PublishSubject<int> first;
    PublishSubject<int> second;
    Recorder<int> recorder;
    const auto subscription = GetParam().apply(first, second).subscribe(recorder.observer());
    first.onNext(1);
    second.onError(failure("second failed"));
    first.onNext(2);
    EXPECT_EQ(recorder.errorMessage(), "second failed");
    EXPECT_EQ(recorder.violations(), 0);
    EXPECT_FALSE(first.hasObservers());
    EXPECT_FALSE(second.hasObservers());
}

INSTANTIATE_TEST_SUITE_P(
    MergingOperators, FailingSecondSource,
    ::testing::Values(
        FailureCase{"merge", [](Observable<int> a, Observable<int> b) { return merge(a, b); }},
        FailureCase{"zip", [](Observable<int> a, Observable<int> b) { return zip(a, b, std::plus<>()); }},
        FailureCase{"withLatestFrom", [](Observable<int> a, Observable<int> b) { return a | withLatestFrom(b); }},
        FailureCase{"takeUntil", [](Observable<int> a, Observable<int> b) { return a | takeUntil(b); }},
        FailureCase{"concatAfterFirst", [](Observable<int> a, Observable<int> b) { return concat(a | take(1), b); }},
        FailureCase{"flatMapLatestInner",
                    [](Observable<int> a, Observable<int> b) { return a | flatMapLatest([b](int) { return b; }); }}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

} // namespace
} // namespace vantor::rx
