#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/streams/ReemitOnTrigger.h"
#include "core/streams/SubjectPair.h"
#include "platform/rx/Rx.h"
#include "tests/rx/Recorder.h"

namespace vantor {
namespace {

using rx::unit;
using rx::testing::Recorder;

struct ReemitFixture {
    rx::PublishSubject<int> source;
    rx::PublishSubject<rx::Unit> trigger;
    Recorder<int> recorder;
    rx::DisposeBag bag;

    ReemitFixture() { reemitOnTrigger(source, trigger).subscribe(recorder.observer()).disposedBy(bag); }
};

TEST(ReemitOnTrigger, passesValuesAtOnceAndResendsTheLatestOnEachFiring) {
    ReemitFixture f;
    f.source.onNext(1);
    f.trigger.onNext(unit);
    f.source.onNext(2);
    f.trigger.onNext(unit);
    f.trigger.onNext(unit);
    EXPECT_EQ(f.recorder.values(), (std::vector{1, 1, 2, 2, 2}));
}

TEST(ReemitOnTrigger, firingsBeforeTheFirstValueSendNothing) {
    ReemitFixture f;
    f.trigger.onNext(unit);
    f.trigger.onNext(unit);
    EXPECT_TRUE(f.recorder.values().empty());
    f.source.onNext(7);
    EXPECT_EQ(f.recorder.values(), (std::vector{7}));
}

TEST(ReemitOnTrigger, repeatedEqualValuesAllPass) {
    ReemitFixture f;
    f.source.onNext(3);
    f.source.onNext(3);
    EXPECT_EQ(f.recorder.values(), (std::vector{3, 3}));
}

TEST(ReemitOnTrigger, keepsResendingAfterTheSourceEndsAndEndsWithBoth) {
    ReemitFixture f;
    f.source.onNext(4);
    f.source.onCompleted();
    f.trigger.onNext(unit);
    EXPECT_FALSE(f.recorder.completed());
    f.trigger.onCompleted();
    EXPECT_EQ(f.recorder.values(), (std::vector{4, 4}));
    EXPECT_TRUE(f.recorder.completed());
}

TEST(ReemitOnTrigger, failsWhenEitherFails) {
    ReemitFixture f;
    f.source.onNext(1);
    f.trigger.onError(rx::testing::failure("trigger broke"));
    f.source.onNext(2);
    EXPECT_EQ(f.recorder.values(), (std::vector{1}));
    EXPECT_EQ(f.recorder.errorMessage(), "trigger broke");
}

TEST(SubjectPair, theObserverFeedsTheSubjectWhichReplaysNothing) {
    auto [subject, observer] = makeSubjectPair<std::string>();
    observer.onNext("before");
    Recorder<std::string> recorder;
    const auto subscription = subject.subscribe(recorder.observer());
    observer.onNext("after");
    observer.onCompleted();
    EXPECT_EQ(recorder.values(), (std::vector<std::string>{"after"}));
    EXPECT_TRUE(recorder.completed());
}

} // namespace
} // namespace vantor
