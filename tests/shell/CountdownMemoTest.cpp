#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/dates/DateProvider.h"
#include "core/streams/SecondTicks.h"
#include "platform/settingsstore/SettingsStore.h"
#include "shell/next/model/CountdownMemo.h"
#include "shell/next/model/NextEventViewModel.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;

EventModel timed(const char* id, TimePoint start, TimePoint end, EventType type) {
    EventModel e;
    e.id = id;
    e.start = start;
    e.end = end;
    e.title = id;
    e.type = type;
    e.calendar = CalendarModel{"work", "account", "Work", Color::rgba(0, 0, 1)};
    return e;
}

EventModel event(const char* id, TimePoint start, TimePoint end) {
    return timed(id, start, end, EventType::event(EventStatus::accepted));
}

// A reminder due at `due`; like the store's, it ends at 23:59:59 of its due day.
EventModel reminder(const char* id, TimePoint due, int day) {
    return timed(id, due, berlin(day, 23, 59, 59), EventType::reminder());
}

struct MayDifferCase {
    const char* name;
    std::chrono::milliseconds firstSpan; // from the first instant to the target
    std::chrono::milliseconds secondSpan;
    bool mayDiffer;
};

class CountdownMayDifferTest : public ::testing::TestWithParam<MayDifferCase> {};

TEST_P(CountdownMayDifferTest, OnlyNearWholeMinutesOrNearTheTarget) {
    const TimePoint target = berlin(10, 10, 0);
    EXPECT_EQ(countdownMayDiffer(target, target - GetParam().firstSpan, target - GetParam().secondSpan),
              GetParam().mayDiffer);
    EXPECT_EQ(countdownMayDiffer(target, target - GetParam().secondSpan, target - GetParam().firstSpan),
              GetParam().mayDiffer)
        << "the order of the instants does not matter";
}

INSTANTIATE_TEST_SUITE_P(Spans, CountdownMayDifferTest,
                         ::testing::Values(MayDifferCase{"SameInstant", 330s, 330s, false},
                                           MayDifferCase{"WithinOneMinuteOfTheSpan", 356s, 305s, false},
                                           MayDifferCase{"FourSecondsAfterAWholeMinute", 304s, 304s, false},
                                           MayDifferCase{"TwoSecondsAfterAWholeMinute", 302s, 302s, true},
                                           MayDifferCase{"ThreeSecondsBeforeAWholeMinute", 357s, 357s, true},
                                           MayDifferCase{"AcrossAWholeMinute", 365s, 355s, true},
                                           MayDifferCase{"ExactlyAWholeMinute", 300s, 300s, true},
                                           MayDifferCase{"TheSecondAfterAWholeMinute", 301s, 301s, true},
                                           MayDifferCase{"JustOverTwoMinutesBeforeTheTarget", 150s, 125s, false},
                                           MayDifferCase{"WithinTwoMinutesOfTheTarget", 150s, 117s, true},
                                           MayDifferCase{"SecondsBeforeTheTarget", 20s, 19s, true},
                                           MayDifferCase{"AcrossTheTarget", 1h + 30s, -1h - 30s, true},
                                           MayDifferCase{"OverdueWithinAMinute", -5min - 30s, -5min - 20s, false},
                                           MayDifferCase{"OverdueAcrossAWholeMinute", -4min - 58s, -5min - 2s, true},
                                           MayDifferCase{"OverdueSeconds", -90s, -100s, true},
                                           MayDifferCase{"DaysAwayWithinAMinute", 47h + 30s, 47h + 10s, false},
                                           MayDifferCase{"MillisecondsPastAWholeMinute", 360'400ms, 360'400ms, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CountdownMemoTest, FormatsAnHourAwayCountdownOnlyAroundEachWholeMinute) {
    const NextEvent next{event("standup", berlin(10, 10, 0), berlin(10, 11, 0)), false};
    CountdownMemo memo;
    int formatted = 0;
    const auto format = [&formatted](const NextEvent&, TimePoint now) {
        ++formatted;
        return std::to_string(now.time_since_epoch().count());
    };
    for (TimePoint now = berlin(10, 9, 0); now < berlin(10, 9, 50); now += 1s)
        memo.text(next, now, format);
    // 3000 ticks: a whole minute of the span comes near a handful of them each minute.
    EXPECT_GE(formatted, 50);
    EXPECT_LE(formatted, 50 * 8);
}

TEST(CountdownMemoTest, AnotherItemOrTheStartOfItsProgressFormatsAgainAtOnce) {
    const auto standup = event("standup", berlin(10, 10, 0), berlin(10, 11, 0));
    const auto review = event("review", berlin(10, 10, 0), berlin(10, 10, 30));
    CountdownMemo memo;
    const auto format = [](const NextEvent& next, TimePoint) {
        return std::string(next.event.id.str()) + (next.isInProgress ? " left" : " in");
    };
    const TimePoint now = berlin(10, 10, 10, 30);
    EXPECT_EQ(memo.text(NextEvent{standup, false}, now, format), "standup in");
    EXPECT_EQ(memo.text(NextEvent{standup, true}, now, format), "standup left");
    EXPECT_EQ(memo.text(NextEvent{review, true}, now, format), "review left");
    EXPECT_EQ(memo.text(NextEvent{review, true}, now + 1s, format), "review left");
}

// The model's texts at every second of a long stretch against the texts formatted afresh for
// the same item at the same instant.
struct SweepCase {
    const char* name;
    const char* locale;
    NextEventType type;
    std::vector<EventModel> items;
    TimePoint from;
    TimePoint to;
};

class CountdownSweepTest : public ::testing::TestWithParam<SweepCase> {
protected:
    std::shared_ptr<rx::VirtualTimeScheduler> main_ = std::make_shared<rx::VirtualTimeScheduler>();
    std::shared_ptr<FakeItemService> service_ = std::make_shared<FakeItemService>();
    std::shared_ptr<FakeScreens> screens_ = std::make_shared<FakeScreens>();
    FakeItemSettings settings_;
    rx::BehaviorSubject<std::vector<Text>> ids_{{"work"}};
    rx::PublishSubject<rx::Unit> dayChanged_;
    test::TemporaryFolder folder_;
};

TEST_P(CountdownSweepTest, EverySecondReadsAsFormattedAfresh) {
    const auto& param = GetParam();
    const Calendar calendar = Calendar::make("gregorian", param.locale, TimeZone{"Europe/Berlin"});
    const auto dates = std::make_shared<DateProvider>(
        calendar, [main = main_] { return std::chrono::floor<std::chrono::milliseconds>(main->now()); });
    service_->items = param.items;
    settings_.checkRange.onNext(12);
    main_->advanceTo(virtualTime(param.from));
    NextEventViewModel model(
        param.type, StatusItemPositions(std::make_shared<SettingsStore>(folder_.path() / "s.json")), settings_,
        ids_.asObservable(), dates, service_, screens_, dayChanged_.asObservable(), wholeSecondTicks(main_));
    Recorder hasEvent(model.hasEvent());
    Recorder inProgress(model.isInProgress());
    Recorder time(model.time());
    Recorder shortTime(model.shortTime());

    DateComponentsFormatter direct(calendar);
    direct.setMaximumUnitCount(2);
    DateComponentsFormatter directShort(calendar);
    int compared = 0;
    for (TimePoint now = param.from; now <= param.to; now += 1s) {
        main_->advanceTo(virtualTime(now));
        if (!hasEvent.last()) continue;
        const NextEvent next{*model.event(), inProgress.last()};
        ASSERT_EQ(time.last(), relativeTimeText(next, now, calendar, direct))
            << "at " << now.time_since_epoch().count() << " to " << next.event.id.str();
        ASSERT_EQ(shortTime.last(), shortCountdownText(next, now, directShort))
            << "at " << now.time_since_epoch().count() << " to " << next.event.id.str();
        ++compared;
    }
    EXPECT_GT(compared, 3600) << "the stretch shows items";
}

// Each stretch runs from before the item comes into the 12-hour check range until after the
// last one is gone, so every text the items show is compared.
std::vector<SweepCase> sweeps() {
    const auto events = std::vector<EventModel>{event("standup", berlin(10, 10, 0), berlin(10, 11, 0)),
                                                event("review", berlin(10, 11, 0) + 437ms, berlin(10, 12, 30, 15)),
                                                event("call", berlin(10, 20, 15, 30), berlin(10, 20, 20))};
    const auto overdue = std::vector<EventModel>{reminder("rent", berlin(10, 9, 0), 10),
                                                 reminder("plants", berlin(11, 0, 30, 30) + 250ms, 11)};
    const auto clockChange = std::vector<EventModel>{event("night", berlin(29, 1, 30), berlin(29, 4, 0))};
    const auto overdueAcrossIt = std::vector<EventModel>{reminder("meter", berlin(29, 1, 50), 29)};
    const SweepCase eventsCase{"Events", "", NextEventType::event, events, berlin(9, 21, 0), berlin(10, 20, 21)};
    const SweepCase overdueCase{"OverdueReminders", "", NextEventType::reminder, overdue, berlin(9, 21, 0),
                                berlin(11, 2, 0)};
    const SweepCase clockCase{"AcrossTheClockChange", "", NextEventType::event, clockChange, berlin(28, 13, 0),
                              berlin(29, 4, 1)};
    const SweepCase overdueClockCase{"OverdueAcrossTheClockChange",
                                     "",
                                     NextEventType::reminder,
                                     overdueAcrossIt,
                                     berlin(28, 13, 50),
                                     berlin(29, 6, 0)};
    const auto in = [](SweepCase sweep, const char* locale) {
        sweep.locale = locale;
        return sweep;
    };
    return {in(eventsCase, "en_US"), in(overdueCase, "en_US"), in(clockCase, "en_US"), in(overdueClockCase, "en_US"),
            in(eventsCase, "ar_EG"), in(overdueCase, "ar_EG"), in(clockCase, "de_DE"), in(overdueClockCase, "de_DE")};
}

INSTANTIATE_TEST_SUITE_P(Stretches, CountdownSweepTest, ::testing::ValuesIn(sweeps()), [](const auto& testCase) {
    return std::string(testCase.param.name) + "_" + testCase.param.locale;
});

} // namespace
} // namespace vantor::testing
