#include <chrono>
#include <cstdint>

#include <gtest/gtest.h>

#include "events/model/EventListViewModel.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "tests/events/EventsFixture.h"

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::string>;

// A list model fed by hand, as the shell feeds it the grid's focused day.
struct ListFixture {
    explicit ListFixture(int hour = 8, int minute = 0) : day(hour, minute) {
        model = std::make_unique<EventListViewModel>(focused.asObservable(), day.isShowingDetails, day.dateProvider,
                                                     day.calendarService, day.workspace, day.settings, day.scheduler);
        subscription =
            model->viewModels().subscribe([this](const std::vector<EventListItem>& items) { lists.push_back(items); });
    }
    ~ListFixture() { subscription.dispose(); }

    void show(TimePoint date, std::vector<EventModel> events) {
        focused.onNext(FocusedDay{date, EventList(std::move(events))});
    }
    Rows rows() const { return describe(lists.back()); }

    VirtualDay day;
    rx::PublishSubject<FocusedDay> focused;
    std::unique_ptr<EventListViewModel> model;
    std::vector<std::vector<EventListItem>> lists;
    rx::Disposable subscription;
};

TEST(EventList, StartsEmptyAndNoItemsGiveNoHeaders) {
    ListFixture list;
    EXPECT_EQ(list.lists.size(), 1U);
    EXPECT_TRUE(list.lists.back().empty());
    list.show(list.day.today(0), {});
    EXPECT_EQ(list.lists.size(), 2U);
    EXPECT_TRUE(list.lists.back().empty());
}

TEST(EventList, TodayOrdersOverdueAllDayAndTimedItems) {
    ListFixture list(12);
    auto& d = list.day;
    list.show(d.today(0), {reminder(d, "Pay rent", d.march(1, 9)), reminder(d, "Call Bob", d.at(2026, 2, 27, 18)),
                           reminder(d, "Water plants", d.march(1, 20)), allDay("Holiday", d.march(2), d.march(3)),
                           timed("Lunch", d.today(12), d.today(13)), timed("Review", d.today(14), d.today(15)),
                           reminder(d, "Due today", d.today(16))});
    EXPECT_EQ(list.rows(),
              (Rows{"S:2 days ago", "E:Call Bob", "S:Yesterday", "E:Pay rent", "E:Water plants", "S:All day",
                    "E:Holiday", "S:Today", "E:Lunch", "G:1h", "E:Review", "G:1h", "E:Due today"}));
}

TEST(EventList, AnotherDayHasNoOverdueSectionsAndItsDateAsHeader) {
    ListFixture list(12);
    auto& d = list.day;
    list.show(d.march(1), {reminder(d, "Pay rent", d.march(1, 9)), timed("Brunch", d.march(1, 11), d.march(1, 12))});
    EXPECT_EQ(list.rows(), (Rows{"S:3/1/26", "E:Pay rent", "E:Brunch"}));
}

struct GapCase {
    const char* name;
    std::vector<std::pair<std::chrono::seconds, std::chrono::seconds>> events; // from 09:00
    Rows rows;
};

class EventListGaps : public ::testing::TestWithParam<GapCase> {};

TEST_P(EventListGaps, StandBetweenItemsAMinuteOrMoreApart) {
    ListFixture list(6);
    std::vector<EventModel> events;
    int n = 0;
    for (const auto& [from, to] : GetParam().events) {
        events.push_back(timed("e" + std::to_string(++n), list.day.today(9) + from, list.day.today(9) + to));
    }
    list.show(list.day.today(0), events);
    auto rows = list.rows();
    rows.erase(rows.begin());
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventListGaps,
    ::testing::Values(GapCase{"Adjacent", {{0s, 3600s}, {3600s, 7200s}}, {"E:e1", "E:e2"}},
                      GapCase{"OneMinute", {{3600s, 7140s}, {7200s, 9000s}}, {"E:e1", "G:1m", "E:e2"}},
                      GapCase{"JustUnderAMinute", {{0s, 3600s}, {3600s + 59s, 7200s}}, {"E:e1", "E:e2"}},
                      GapCase{"MeasuredFromThePreviousEnd",
                              {{0s, 10800s}, {3600s, 5400s}, {7200s, 9000s}},
                              {"E:e1", "E:e2", "G:30m", "E:e3"}},
                      GapCase{"EqualStartsShorterFirst", {{3600s, 7200s}, {3600s, 5400s}}, {"E:e2", "E:e1"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EventList, GapOfFiftyNinePointNineSecondsGivesNone) {
    ListFixture list(6);
    auto& d = list.day;
    list.show(d.today(0), {timed("a", d.today(9), d.today(10)), timed("b", d.today(10) + 59900ms, d.today(11))});
    EXPECT_EQ(list.rows(), (Rows{"S:Today", "E:a", "E:b"}));
}

TEST(EventList, AllDayItemsStandTogetherByCalendar) {
    ListFixture list;
    auto& d = list.day;
    list.show(d.today(0), {allDay("w1", d.march(2), d.march(3), workCalendar()),
                           allDay("h1", d.march(2), d.march(3), homeCalendar()),
                           allDay("w2", d.march(2), d.march(3), workCalendar()),
                           allDay("h2", d.march(2), d.march(3), homeCalendar())});
    const auto rows = list.rows();
    ASSERT_EQ(rows.size(), 5U);
    const bool workFirst = rows[1] == "E:w1";
    EXPECT_EQ(rows, workFirst ? (Rows{"S:All day", "E:w1", "E:w2", "E:h1", "E:h2"})
                              : (Rows{"S:All day", "E:h1", "E:h2", "E:w1", "E:w2"}));
}

TEST(EventList, HiddenFinishedEventsLeaveAsTheyEnd) {
    ListFixture list(12);
    auto& d = list.day;
    d.settings->showPast.onNext(false);
    list.show(d.today(0), {timed("Ended", d.today(9), d.today(10)), timed("Lunch", d.today(12), d.today(14)),
                           timed("Late", d.today(18), d.today(19)), allDay("Holiday", d.march(2), d.march(3)),
                           reminder(d, "Morning", d.today(7))});
    EXPECT_EQ(list.rows(), (Rows{"S:All day", "E:Holiday", "S:Today", "E:Morning", "E:Lunch", "G:4h", "E:Late"}));
    const auto builds = list.lists.size();

    d.advanceTo(d.today(14, 0, 1) - 1ms);
    EXPECT_EQ(list.lists.size(), builds);
    d.advanceTo(d.today(14, 0, 2));
    EXPECT_EQ(list.rows(), (Rows{"S:All day", "E:Holiday", "S:Today", "E:Morning", "E:Late"}));
}

TEST(EventList, FrozenWhileDetailsAreShownButEndsStillRebuild) {
    ListFixture list(12);
    auto& d = list.day;
    d.settings->showPast.onNext(false);
    list.show(d.today(0), {timed("Lunch", d.today(12), d.today(13)), timed("Review", d.today(15), d.today(16))});
    d.isShowingDetails.onNext(true);
    list.show(d.march(5), {timed("Other day", d.march(5, 9), d.march(5, 10))});
    d.settings->showPast.onNext(true);
    EXPECT_EQ(list.rows(), (Rows{"S:Today", "E:Lunch", "G:2h", "E:Review"}));

    d.advanceTo(d.today(13, 0, 2)); // today's end-of-event refresh runs during the freeze
    EXPECT_EQ(list.rows(), (Rows{"S:Today", "E:Review"}));

    d.isShowingDetails.onNext(false);
    EXPECT_EQ(list.rows(), (Rows{"S:3/5/26", "E:Other day"}));
}

TEST(EventList, SameInputsAfterTheFreezeBuildNothingNew) {
    ListFixture list(12);
    auto& d = list.day;
    list.show(d.today(0), {timed("Lunch", d.today(12), d.today(13))});
    const auto builds = list.lists.size();
    d.isShowingDetails.onNext(true);
    d.isShowingDetails.onNext(false);
    EXPECT_EQ(list.lists.size(), builds);
}

TEST(EventList, GapRowTurnsOverWhenTheNextItemStarts) {
    ListFixture list(9);
    auto& d = list.day;
    list.show(d.today(0), {timed("a", d.today(9), d.today(10)), timed("b", d.today(11), d.today(12))});
    const auto& gap = std::get<eventlist::Interval>(list.lists.back()[2]);
    Recorder<bool> over(gap.isOver);
    EXPECT_EQ(over.values.back(), false);
    d.advanceTo(d.today(11, 0, 1));
    EXPECT_EQ(over.values.back(), true);
    EXPECT_TRUE(over.completed);
}

TEST(EventList, AnIdleListHoldsNoTimer) {
    ListFixture list(20);
    auto& d = list.day;
    list.show(d.march(3), {timed("Tomorrow", d.march(3, 9), d.march(3, 10)), allDay("Trip", d.march(3), d.march(5))});
    std::vector<std::unique_ptr<Recorder<bool>>> bound;
    for (const auto& item : list.lists.back()) {
        if (const auto* event = std::get_if<eventlist::Event>(&item)) {
            bound.push_back(std::make_unique<Recorder<bool>>(event->viewModel->isFaded));
            bound.push_back(std::make_unique<Recorder<bool>>(event->viewModel->isInProgress));
        }
    }
    EXPECT_EQ(d.scheduler->pendingCount(), 0U);
}

TEST(EventList, RunningRowsMoveTogetherOnWholeSecondsOnOneTick) {
    // Two items under way, their rows bound at different moments within a second.
    ListFixture list(10);
    auto& d = list.day;
    list.show(d.today(0), {timed("Long", d.today(9), d.today(12)), timed("Short", d.today(9, 30), d.today(10, 30))});
    std::vector<std::shared_ptr<const EventViewModel>> rows;
    for (const auto& item : list.lists.back()) {
        if (const auto* event = std::get_if<eventlist::Event>(&item)) {
            rows.push_back(event->viewModel);
        }
    }
    ASSERT_EQ(rows.size(), 2U);
    // The moments each row's progress moved, in ms after 10:00.
    std::vector<std::vector<std::int64_t>> moved(rows.size());
    rx::DisposeBag bindings;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        d.scheduler->advanceBy(n == 0 ? 250ms : 450ms);
        rows[n]
            ->progress
            .subscribe([&d, &times = moved[n]](const std::optional<double>&) {
                const auto sinceTen = d.scheduler->now() - d.today(10);
                times.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(sinceTen).count());
            })
            .disposedBy(bindings);
    }
    EXPECT_EQ(d.scheduler->pendingCount(), 3U) << "one tick for both rows and each row's end";

    d.advanceTo(d.today(10, 0, 3));
    const std::vector<std::int64_t> bound{250, 700};
    for (std::size_t n = 0; n < rows.size(); ++n) {
        EXPECT_EQ(moved[n], (std::vector<std::int64_t>{bound[n], 1000, 2000, 3000})) << rows[n]->title;
    }
}

TEST(EventList, RunningRowsMoveOnTheTicksTheListIsGiven) {
    // The shell gives the list the status items' tick, so that one timer wakes them all.
    VirtualDay d(10);
    rx::PublishSubject<FocusedDay> focused;
    rx::PublishSubject<rx::Unit> ticks;
    const EventListViewModel model(focused.asObservable(), d.isShowingDetails, d.dateProvider, d.calendarService,
                                   d.workspace, d.settings, d.scheduler, ticks.asObservable());
    std::vector<EventListItem> latest;
    rx::DisposeBag bindings;
    model.viewModels()
        .subscribe([&latest](const std::vector<EventListItem>& items) { latest = items; })
        .disposedBy(bindings);
    focused.onNext(FocusedDay{d.today(0), EventList({timed("Long", d.today(9), d.today(12))})});
    std::shared_ptr<const EventViewModel> row;
    for (const auto& item : latest) {
        if (const auto* event = std::get_if<eventlist::Event>(&item)) {
            row = event->viewModel;
        }
    }
    ASSERT_TRUE(row);
    std::vector<double> progress;
    row->progress.subscribe([&progress](const std::optional<double>& value) { progress.push_back(value.value_or(-1)); })
        .disposedBy(bindings);
    ASSERT_EQ(progress.size(), 1U);

    d.advanceTo(d.today(10, 0, 3));
    EXPECT_EQ(progress.size(), 1U) << "the row runs no timer of its own for its progress";
    ticks.onNext(rx::unit);
    ASSERT_EQ(progress.size(), 2U);
    EXPECT_NEAR(progress.back(), (3600.0 + 3) / (3 * 3600.0), 1e-9);
}

} // namespace
} // namespace vantor::testing
