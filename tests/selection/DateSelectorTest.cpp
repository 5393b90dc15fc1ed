#include <gtest/gtest.h>

#include <mutex>

#include "core/selection/DateSelector.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "tests/dates/DateTestSupport.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::gregorian;

// A date provider whose calendar the test can switch, as the system zone can change.
class SwitchableDateProvider : public DateProviding {
public:
    explicit SwitchableDateProvider(Calendar calendar) : calendar_(std::move(calendar)) {}
    Calendar calendar() const override {
        const std::lock_guard lock(mutex_);
        return calendar_;
    }
    TimePoint now() const override { return TimePoint{}; }
    void setCalendar(Calendar calendar) {
        const std::lock_guard lock(mutex_);
        calendar_ = std::move(calendar);
    }

private:
    mutable std::mutex mutex_;
    Calendar calendar_;
};

// The selector wired as the shell wires it: its output goes back into `selected`, one turn
// later (here: after each input the test sends).
class DateSelectorTest : public ::testing::Test {
protected:
    DateSelectorTest() :
          provider_(std::make_shared<SwitchableDateProvider>(gregorian("en_GB", "Europe/Berlin"))),
          selector_(provider_, initial_, selected_, reset_, left_, right_, up_, down_, previous_, next_) {}

    void connect() {
        bag_.insert(selector_.dateObservable().subscribe([this](const TimePoint& date) { passed_.push_back(date); }));
    }

    // Sends an input, then feeds what passed back into `selected`, as the shell does.
    template <class Send>
    std::vector<TimePoint> after(Send send) {
        const std::size_t before = passed_.size();
        send();
        std::vector<TimePoint> result(passed_.begin() + static_cast<std::ptrdiff_t>(before), passed_.end());
        for (const TimePoint& date : result) {
            selected_.onNext(date);
        }
        EXPECT_EQ(passed_.size(), before + result.size()) << "the fed-back selection must pass nothing";
        return result;
    }
    std::vector<TimePoint> press(rx::PublishSubject<rx::Unit>& key) {
        return after([&key] { key.onNext(rx::unit); });
    }
    std::vector<TimePoint> refresh(TimePoint now) {
        return after([&] { initial_.onNext(now); });
    }
    std::vector<TimePoint> select(TimePoint date) {
        return after([&] { selected_.onNext(date); });
    }

    const Calendar berlin = gregorian("en_GB", "Europe/Berlin");
    std::shared_ptr<SwitchableDateProvider> provider_;
    rx::PublishSubject<TimePoint> initial_, selected_;
    rx::PublishSubject<rx::Unit> reset_, left_, right_, up_, down_, previous_, next_;
    DateSelector selector_;
    std::vector<TimePoint> passed_;
    rx::DisposeBag bag_;
};

using Dates = std::vector<TimePoint>;

TEST_F(DateSelectorTest, TheFirstRefreshBecomesTheSelection) {
    connect();
    const TimePoint now = at(berlin, 2026, 3, 2, 9, 41);
    EXPECT_EQ(refresh(now), Dates{now});
    EXPECT_EQ(select(at(berlin, 2026, 3, 2, 18)), Dates{});
    EXPECT_EQ(select(at(berlin, 2026, 3, 3, 18)), Dates{at(berlin, 2026, 3, 3, 18)});
}

TEST_F(DateSelectorTest, ArrowsAndMonthButtonsMoveKeepingTheTimeOfDay) {
    connect();
    struct Move {
        const char* name;
        TimePoint from;
        rx::PublishSubject<rx::Unit>* key;
        TimePoint to;
    };
    const std::vector<Move> moves{
        {"right over the year end", at(berlin, 2026, 12, 31, 9, 41), &right_, at(berlin, 2027, 1, 1, 9, 41)},
        {"left", at(berlin, 2026, 3, 1, 9, 41), &left_, at(berlin, 2026, 2, 28, 9, 41)},
        {"next from 31 January", at(berlin, 2026, 1, 31, 9, 41), &next_, at(berlin, 2026, 2, 28, 9, 41)},
        {"next from 31 January of a leap year", at(berlin, 2028, 1, 31, 9, 41), &next_, at(berlin, 2028, 2, 29, 9, 41)},
        {"previous from 31 March", at(berlin, 2026, 3, 31, 9, 41), &previous_, at(berlin, 2026, 2, 28, 9, 41)},
        {"up: same weekday a week earlier", at(berlin, 2026, 3, 4, 9, 41), &up_, at(berlin, 2026, 2, 25, 9, 41)},
        {"down over the autumn change", at(berlin, 2026, 10, 22, 9, 41), &down_, at(berlin, 2026, 10, 29, 9, 41)},
    };
    for (const Move& move : moves) {
        select(move.from);
        EXPECT_EQ(press(*move.key), Dates{move.to}) << move.name;
    }
}

TEST_F(DateSelectorTest, KeysBeforeAnySelectionDoNothing) {
    connect();
    EXPECT_EQ(press(right_), Dates{});
    EXPECT_EQ(press(next_), Dates{});
    // The refresh alone does not count as a selection until it comes back as one.
    initial_.onNext(at(berlin, 2026, 3, 2, 9));
    EXPECT_EQ(passed_.size(), 1u);
    EXPECT_EQ(press(right_), Dates{});
}

TEST_F(DateSelectorTest, ResetReturnsToTheMomentOfTheLatestRefresh) {
    connect();
    const TimePoint refreshed = at(berlin, 2026, 3, 2, 9, 41);
    refresh(refreshed);
    EXPECT_EQ(press(reset_), Dates{});
    press(right_);
    press(down_);
    EXPECT_EQ(press(reset_), Dates{refreshed});
    EXPECT_EQ(press(reset_), Dates{});
}

TEST_F(DateSelectorTest, AChangedTimeZoneLetsTheSameDayPassOnce) {
    connect();
    const TimePoint now = at(berlin, 2026, 3, 2, 12);
    refresh(now);
    EXPECT_EQ(refresh(now + 1h), Dates{});
    provider_->setCalendar(gregorian("en_GB", "Europe/Lisbon"));
    EXPECT_EQ(refresh(now + 2h), Dates{now + 2h});
    EXPECT_EQ(refresh(now + 3h), Dates{});
}

TEST_F(DateSelectorTest, SharesOneConnectionAndReplaysTheLatestDate) {
    int subscriptions = 0;
    const rx::Observable<TimePoint> counted =
        rx::detail::makeObservable<TimePoint>([this, &subscriptions](const rx::Observer<TimePoint>& observer) {
            ++subscriptions;
            return initial_.subscribe(observer);
        });
    const DateSelector selector(provider_, counted, selected_, reset_, left_, right_, up_, down_, previous_, next_);
    std::vector<TimePoint> first, second, third;
    int perConnection = 0;
    {
        rx::DisposeBag bag;
        bag.insert(selector.dateObservable().subscribe([&](const TimePoint& d) { first.push_back(d); }));
        perConnection = subscriptions;
        initial_.onNext(at(berlin, 2026, 3, 2, 9));
        bag.insert(selector.dateObservable().subscribe([&](const TimePoint& d) { second.push_back(d); }));
        EXPECT_EQ(subscriptions, perConnection);
        EXPECT_EQ(second, Dates{at(berlin, 2026, 3, 2, 9)});
        initial_.onNext(at(berlin, 2026, 3, 5, 9));
        EXPECT_EQ(first, (Dates{at(berlin, 2026, 3, 2, 9), at(berlin, 2026, 3, 5, 9)}));
        EXPECT_EQ(second, first);
    }
    EXPECT_FALSE(initial_.hasObservers());
    rx::DisposeBag bag;
    bag.insert(selector.dateObservable().subscribe([&](const TimePoint& d) { third.push_back(d); }));
    EXPECT_EQ(third, Dates{});
    EXPECT_EQ(subscriptions, 2 * perConnection);
}

} // namespace
} // namespace vantor
