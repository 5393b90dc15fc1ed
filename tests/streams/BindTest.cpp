#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/rx/PublishSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/qt/Bind.h"
#include "tests/streams/QtApplication.h"

namespace vantor {
namespace {

using testing::runLoopUntil;

class Bind : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

TEST_F(Bind, deliversOnTheMainThreadAtOnceFromMainAndOnALaterTurnFromOthers) {
    rx::PublishSubject<int> values;
    QObject owner;
    std::vector<int> seen;
    std::atomic<int> offMain{0};
    const auto mainThread = std::this_thread::get_id();
    rx::qt::bind(values, &owner, [&](int v) {
        offMain += std::this_thread::get_id() == mainThread ? 0 : 1;
        seen.push_back(v);
    });
    values.onNext(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    std::thread([&] { values.onNext(2); }).join();
    EXPECT_TRUE(runLoopUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(Bind, endsWhenTheOwnerIsDestroyedAndDropsWhatWasOnItsWay) {
    rx::PublishSubject<int> values;
    auto owner = std::make_unique<QObject>();
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    int calls = 0;
    rx::qt::bind(values, owner.get(), [&calls, token](int) { ++calls; });
    token.reset();
    std::thread([&] { values.onNext(1); }).join(); // queued for the main loop
    owner.reset();
    testing::runLoopTurns(5);
    values.onNext(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(values.hasObservers());
    EXPECT_TRUE(watch.expired());
}

// An owner that says how many connections its destroyed signal has.
class CountedOwner final : public QObject {
public:
    int destroyedReceivers() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

TEST_F(Bind, aDisposedBindingLeavesNothingOnItsOwnerThatIsBoundAgainAndAgain) {
    rx::PublishSubject<int> values;
    CountedOwner owner;
    const int before = owner.destroyedReceivers();
    int seen = 0;
    for (int i = 0; i < 100; ++i) {
        rx::qt::bind(values, &owner, [&seen](int) { ++seen; }).dispose();
    }
    EXPECT_EQ(owner.destroyedReceivers(), before) << "each binding left a connection behind";
    const auto kept = rx::qt::bind(values, &owner, [&seen](int) { ++seen; });
    values.onNext(1);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(kept.isDisposed());
}

TEST_F(Bind, anErrorIsReportedAndEndsTheBindingWithTheViewAsItWas) {
    rx::PublishSubject<int> values;
    QObject owner;
    std::vector<int> seen;
    rx::qt::bind(values, &owner, [&](int v) { seen.push_back(v); });
    values.onNext(1);
    values.onError(std::make_exception_ptr(std::runtime_error("a fault upstream")));
    values.onNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

// A query's outcome as a long-lived view-model stream carries it: a value or a message.
struct Answer {
    int count = 0;
    std::string failure;
};

TEST_F(Bind, aViewModelStreamCarriesAFailedQueryAsAValueAndKeepsRunning) {
    rx::PublishSubject<int> requests;
    // Each query turns its own failure into a value where it happens.
    const auto answers = requests | rx::flatMapLatest([](int request) {
                             return rx::create<Answer>([request](const rx::Observer<Answer>& observer) {
                                 try {
                                     if (request < 0) {
                                         throw std::runtime_error("cannot read the calendar");
                                     }
                                     observer.onNext(Answer{request, {}});
                                 } catch (const std::exception& e) {
                                     observer.onNext(Answer{0, e.what()});
                                 }
                                 observer.onCompleted();
                                 return rx::Disposable();
                             });
                         });
    QObject view;
    std::vector<std::string> shown;
    rx::qt::bind(answers, &view,
                 [&](const Answer& a) { shown.push_back(a.failure.empty() ? std::to_string(a.count) : a.failure); });
    requests.onNext(3);
    requests.onNext(-1);
    requests.onNext(4);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "cannot read the calendar", "4"}));
}

TEST(VirtualMainScheduler, runsInlineWorkInTheOrderOfTheRealMainScheduler) {
    const auto main = rx::VirtualTimeScheduler::makeMain();
    std::vector<std::string> order;
    rx::PublishSubject<int> values;
    const auto subscription =
        (values | rx::observeOn(main)).subscribe([&](int v) { order.push_back("value " + std::to_string(v)); });
    order.emplace_back("before");
    values.onNext(1);
    order.emplace_back("after");
    std::thread([&] { values.onNext(2); }).join();
    order.emplace_back("posted");
    main->advanceBy(rx::Duration::zero());
    EXPECT_EQ(order, (std::vector<std::string>{"before", "value 1", "after", "posted", "value 2"}));
}

} // namespace
} // namespace vantor
