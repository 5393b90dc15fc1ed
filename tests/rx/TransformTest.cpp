#include <gtest/gtest.h>

#include <tuple>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Rx.h"
#include "tests/rx/Recorder.h"

namespace vantor::rx {
namespace {

using testing::failure;
using testing::Recorder;

// One single-source operator: what it makes of the inputs, sent one by one and then
// completed.
struct OperatorCase {
    std::string name;
    std::function<Observable<int>(Observable<int>)> apply;
    std::vector<int> input;
    std::vector<int> expected;
    bool completes = true;
};

class SingleSourceOperator : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(SingleSourceOperator, sendsExpectedValuesAndCompletes) {
    const auto& param = GetParam();
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription = param.apply(source).subscribe(recorder.observer());
    for (const int value : param.input) {
        source.onNext(value);
    }
    source.onCompleted();
    EXPECT_EQ(recorder.values(), param.expected);
    EXPECT_EQ(recorder.completed(), param.completes);
    EXPECT_EQ(recorder.violations(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Operators, SingleSourceOperator,
    ::testing::Values(
        OperatorCase{"map", [](Observable<int> s) { return s | map([](int v) { return v * 10; }); }, {1, 2}, {10, 20}},
        OperatorCase{"filter",
                     [](Observable<int> s) { return s | filter([](int v) { return v % 2 == 0; }); },
                     {1, 2, 3, 4},
                     {2, 4}},
        OperatorCase{"compactMap",
                     [](Observable<int> s) {
                         return s | compactMap([](int v) { return v > 1 ? std::optional(v) : std::nullopt; });
                     },
                     {1, 2, 0, 3},
                     {2, 3}},
        OperatorCase{"scan",
                     [](Observable<int> s) { return s | scan(100, [](int a, int v) { return a + v; }); },
                     {1, 2, 3},
                     {101, 103, 106}},
        OperatorCase{"enumerated",
                     [](Observable<int> s) {
                         return s | enumerated() | map([](const Enumerated<int>& e) {
                                    return static_cast<int>(e.index) * 100 + e.element;
                                });
                     },
                     {7, 8},
                     {7, 108}},
        OperatorCase{"distinctUntilChanged",
                     [](Observable<int> s) { return s | distinctUntilChanged(); },
                     {1, 1, 2, 1, 1},
                     {1, 2, 1}},
        OperatorCase{
            "distinctUntilChangedCustom",
            [](Observable<int> s) { return s | distinctUntilChanged([](int a, int b) { return a / 10 == b / 10; }); },
            {1, 5, 12, 19, 3},
            {1, 12, 3}},
        OperatorCase{"skip", [](Observable<int> s) { return s | skip(2); }, {1, 2, 3, 4}, {3, 4}},
        OperatorCase{"skipMoreThanSent", [](Observable<int> s) { return s | skip(5); }, {1, 2}, {}},
        OperatorCase{"take", [](Observable<int> s) { return s | take(2); }, {1, 2, 3}, {1, 2}},
        OperatorCase{"takeZero", [](Observable<int> s) { return s | take(0); }, {1}, {}},
        OperatorCase{"startWith", [](Observable<int> s) { return s | startWith(8, 9); }, {1}, {8, 9, 1}},
        OperatorCase{"concat", [](Observable<int> s) { return concat(just(0), s, just(9)); }, {1, 2}, {0, 1, 2, 9}},
        OperatorCase{"merge", [](Observable<int> s) { return merge(s, just(5)); }, {1}, {5, 1}},
        OperatorCase{
            "flatMapLatestSync",
            [](Observable<int> s) { return s | flatMapLatest([](int v) { return concat(just(v), just(-v)); }); },
            {1, 2},
            {1, -1, 2, -2}}),
    [](const ::testing::TestParamInfo<OperatorCase>& param) { return param.param.name; });

TEST(Operators, aThrowingFunctionBecomesTheErrorAndStopsTheSource) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription = (source | map([](int v) {
                                   if (v == 2) {
                                       throw std::runtime_error("bad value");
                                   }
                                   return v;
                               })).subscribe(recorder.observer());
    source.onNext(1);
    source.onNext(2);
    source.onNext(3);
    EXPECT_EQ(recorder.values(), (std::vector{1}));
    EXPECT_EQ(recorder.errorMessage(), "bad value");
    EXPECT_FALSE(source.hasObservers());
}

TEST(Operators, errorPassesThroughAChainAndReleasesTheSource) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription =
        (source | filter([](int) { return true; }) | distinctUntilChanged() | skip(0)).subscribe(recorder.observer());
    source.onError(failure("down"));
    source.onNext(1);
    EXPECT_EQ(recorder.errorMessage(), "down");
    EXPECT_TRUE(recorder.values().empty());
    EXPECT_EQ(recorder.violations(), 0);
}

TEST(Operators, takeDisposesTheSourceOnceDone) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription = (source | take(1)).subscribe(recorder.observer());
    source.onNext(1);
    EXPECT_TRUE(recorder.completed());
    EXPECT_FALSE(source.hasObservers());
}

TEST(Operators, disposingAChainStopsDeliveryAndUnsubscribes) {
    PublishSubject<int> source;
    Recorder<int> recorder;
    const auto subscription =
        (source | map([](int v) { return v; }) | filter([](int) { return true; })).subscribe(recorder.observer());
    source.onNext(1);
    subscription.dispose();
    source.onNext(2);
    EXPECT_EQ(recorder.values(), (std::vector{1}));
    EXPECT_FALSE(source.hasObservers());
}

TEST(Creation, justEmptyErrorNever) {
    Recorder<int> one;
    std::ignore = just(4).subscribe(one.observer());
    EXPECT_EQ(one.values(), (std::vector{4}));
    EXPECT_TRUE(one.completed());

    Recorder<int> none;
    std::ignore = empty<int>().subscribe(none.observer());
    EXPECT_TRUE(none.completed());

    Recorder<int> failed;
    std::ignore = error<int>(failure("x")).subscribe(failed.observer());
    EXPECT_EQ(failed.errorMessage(), "x");

    Recorder<int> silent;
    std::ignore = never<int>().subscribe(silent.observer());
    EXPECT_FALSE(silent.completed());
    EXPECT_TRUE(silent.values().empty());
}

TEST(Creation, createKeepsTheRulesAndDisposesItsWork) {
    bool workDisposed = false;
    const auto source = create<int>([&](const Observer<int>& observer) {
        observer.onNext(1);
        observer.onCompleted();
        observer.onNext(2);
        observer.onCompleted();
        return Disposable::create([&] { workDisposed = true; });
    });
    Recorder<int> recorder;
    std::ignore = source.subscribe(recorder.observer());
    EXPECT_EQ(recorder.values(), (std::vector{1}));
    EXPECT_EQ(recorder.violations(), 0);
    EXPECT_TRUE(workDisposed);
}

TEST(Do, runsSideEffectsInOrderAndReportsDisposalOnce) {
    PublishSubject<int> source;
    std::vector<std::string> log;
    const auto observable = source | doOn(DoCallbacks<int>{
                                         .onNext = [&](int v) { log.push_back("next " + std::to_string(v)); },
                                         .onCompleted = [&] { log.push_back("completed"); },
                                         .onSubscribe = [&] { log.push_back("subscribe"); },
                                         .onDispose = [&] { log.push_back("dispose"); },
                                     });
    const auto subscription = observable.subscribe([&](int) { log.push_back("delivered"); });
    source.onNext(1);
    source.onCompleted();
    subscription.dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"subscribe", "next 1", "delivered", "completed", "dispose"}));
}

} // namespace
} // namespace vantor::rx
