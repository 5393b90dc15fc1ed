#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/model/CalendarViewModel.h"
#include "tests/grid/GridFixture.h"

namespace vantor::testing {
namespace {

using Cells = std::vector<CalendarCellViewModel>;

// A grid model on a pinned calendar whose store answers on a virtual-time queue; today is
// 15 March 2026, 10:00 in Berlin.
class CalendarViewModelTest : public ::testing::Test {
protected:
    explicit CalendarViewModelTest(Calendar calendar = usCalendar()) {
        dates_ = std::make_shared<FakeDateProvider>(std::move(calendar), day(2026, 3, 15, 10));
    }

    CalendarViewModel& model() {
        if (!model_) {
            model_ = std::make_unique<CalendarViewModel>(search_.asObservable(), selected_.asObservable(),
                                                         hovered_.asObservable(), enabled_.asObservable(), service_,
                                                         dates_, settings_, center_);
        }
        return *model_;
    }
    // The store answers what was asked so far.
    void answer() { service_->storeQueue->advanceBy(rx::Duration::zero()); }
    void select(TimePoint date) {
        selected_.onNext(date);
        answer();
    }
    void hover(std::optional<TimePoint> date) { hovered_.onNext(date); }
    void storeChanged() {
        service_->changes.onNext(rx::unit);
        answer();
    }

    static std::vector<std::string> ids(const EventList& events) {
        std::vector<std::string> result;
        for (const auto& e : events) {
            result.emplace_back(e.id.str());
        }
        return result;
    }
    static const CalendarCellViewModel& cellOn(const Cells& cells, TimePoint date) {
        for (const auto& cell : cells) {
            if (cell.calendar.isDateInSameDay(cell.date, date)) {
                return cell;
            }
        }
        throw std::out_of_range("no cell shows that day");
    }

    std::shared_ptr<FakeDateProvider> dates_;
    std::shared_ptr<FakeGridService> service_ = std::make_shared<FakeGridService>();
    FakeCalendarSettings settings_;
    NotificationCenter center_;
    rx::BehaviorSubject<std::string> search_{std::string()};
    rx::PublishSubject<TimePoint> selected_;
    rx::PublishSubject<std::optional<TimePoint>> hovered_;
    rx::PublishSubject<std::vector<Text>> enabled_;

private:
    std::unique_ptr<CalendarViewModel> model_;
};

struct GridStartCase {
    const char* name;
    const char* locale;
    TimePoint selected;
    TimePoint firstCell;
    TimePoint firstOfNextMonthCell; // the first cell outside the month after it
    std::size_t firstOfNextMonthIndex;
};

class GridStartTest : public CalendarViewModelTest, public ::testing::WithParamInterface<GridStartCase> {
protected:
    GridStartTest() : CalendarViewModelTest(Calendar::make("gregorian", GetParam().locale, berlin())) {}
};

TEST_P(GridStartTest, CellZeroIsTheFirstWeekdayOnOrBeforeTheFirstOfTheMonth) {
    const auto& c = GetParam();
    Recorder cells(model().cellViewModelsObservable());
    select(c.selected);
    const Cells& grid = cells.last();
    ASSERT_EQ(grid.size(), 42U);
    EXPECT_EQ(grid[0].date, c.firstCell);
    EXPECT_EQ(grid[c.firstOfNextMonthIndex].date, c.firstOfNextMonthCell);
    for (std::size_t i = 1; i < grid.size(); ++i) {
        EXPECT_EQ(grid[i].date, *usCalendar().dateByAdding(CalendarComponent::day, 1, grid[i - 1].date)) << i;
        const bool beforeEnd = i < c.firstOfNextMonthIndex;
        EXPECT_EQ(grid[i].inMonth, grid[i].date >= grid[0].date && beforeEnd &&
                                       usCalendar().component(CalendarComponent::month, grid[i].date) ==
                                           usCalendar().component(CalendarComponent::month, c.selected))
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Months, GridStartTest,
                         ::testing::Values(GridStartCase{"FebruaryStartingOnSundayWithSundayFirst", "en_US",
                                                         day(2026, 2, 10), day(2026, 2, 1), day(2026, 3, 1), 28},
                                           GridStartCase{"MarchStartingOnSundayWithMondayFirstShowsSixLeadingDays",
                                                         "de_DE", day(2026, 3, 20), day(2026, 2, 23), day(2026, 4, 1),
                                                         37},
                                           GridStartCase{"MarchStartingOnSundayWithSundayFirst", "en_US",
                                                         day(2026, 3, 20), day(2026, 3, 1), day(2026, 4, 1), 31},
                                           GridStartCase{"FebruaryStartingOnSundayWithMondayFirst", "de_DE",
                                                         day(2026, 2, 28), day(2026, 1, 26), day(2026, 3, 1), 34}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CalendarViewModelTest, WeekNumbersAreReadFromTheFirstCellOfEachRow) {
    Recorder numbers(model().weekNumbers());
    Recorder width(model().weekNumbersWidth());
    select(day(2026, 3, 20));
    EXPECT_FALSE(numbers.last().has_value());
    EXPECT_EQ(width.last(), 0);

    settings_.weekNumbers.onNext(true);
    // en_US weeks start on Sunday and week 1 holds 1 January: 1 March 2026 is in week 10.
    EXPECT_EQ(numbers.last(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_DOUBLE_EQ(width.last(), 21.25);

    settings_.scaling.onNext(1.2);
    EXPECT_NEAR(width.last(), 27.2, 1e-9);
}

TEST_F(CalendarViewModelTest, WeekNumbersFollowTheLocalesWeekRules) {
    dates_->set(germanCalendar());
    settings_.weekNumbers.onNext(true);
    Recorder numbers(model().weekNumbers());
    select(day(2026, 3, 20));
    // ISO weeks: Monday 23 February 2026 begins week 9.
    EXPECT_EQ(numbers.last(), (std::vector<int>{9, 10, 11, 12, 13, 14}));
}

struct YearEndCase {
    const char* name;
    const char* locale;
    std::vector<int> numbers;
};

class YearEndWeekNumbersTest : public CalendarViewModelTest, public ::testing::WithParamInterface<YearEndCase> {
protected:
    YearEndWeekNumbersTest() : CalendarViewModelTest(Calendar::make("gregorian", GetParam().locale, berlin())) {}
};

// December 2026 runs into the weeks of 2027: each row's number is that of its first cell.
TEST_P(YearEndWeekNumbersTest, TheRowsAcrossNewYearTakeTheNumbersOfTheirFirstCells) {
    settings_.weekNumbers.onNext(true);
    Recorder numbers(model().weekNumbers());
    select(day(2026, 12, 15));
    EXPECT_EQ(numbers.last(), GetParam().numbers);
}

INSTANTIATE_TEST_SUITE_P(December2026, YearEndWeekNumbersTest,
                         ::testing::Values(
                             // Sunday 27 December 2026 begins the week that holds 1 January 2027: week 1.
                             YearEndCase{"SundayFirst", "en_US", {49, 50, 51, 52, 1, 2}},
                             // 2026 has 53 ISO weeks: Monday 28 December begins week 53, Monday 4 January week 1.
                             YearEndCase{"MondayFirst", "de_DE", {49, 50, 51, 52, 53, 1}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CalendarViewModelTest, ALocaleChangeRebuildsTitleHeadersCellsAndWeekNumbersForTheSameSelection) {
    settings_.weekNumbers.onNext(true);
    Recorder title(model().title());
    Recorder headers(model().weekDays());
    Recorder cells(model().cellViewModelsObservable());
    Recorder numbers(model().weekNumbers());
    select(day(2026, 3, 20));
    EXPECT_EQ(numbers.last(), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(title.last(), "Mar 2026");
    EXPECT_EQ(headers.last().front().title, "S");
    EXPECT_EQ(cells.last().front().date, day(2026, 3, 1));
    const auto queries = service_->queryCount();

    dates_->set(germanCalendar());
    center_.post({notifications::currentLocaleDidChange});
    answer();
    EXPECT_EQ(title.last(), "März 2026");
    EXPECT_EQ(headers.last().front().title, "M");
    EXPECT_EQ(headers.last().front().index, 1);
    EXPECT_TRUE(headers.last()[5].isHighlighted && headers.last()[6].isHighlighted) << "Saturday and Sunday";
    EXPECT_EQ(cells.last().front().date, day(2026, 2, 23));
    EXPECT_EQ(numbers.last(), (std::vector<int>{9, 10, 11, 12, 13, 14})) << "ISO weeks from the new first cells";
    EXPECT_EQ(service_->queryCount(), queries + 1) << "the new grid asks the store again";
}

TEST_F(CalendarViewModelTest, TheGridAsksForItsFortyTwoDaysInTheEnabledCalendars) {
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 20));
    ASSERT_EQ(service_->queryCount(), 1U);
    EXPECT_TRUE(service_->queries[0].calendars.empty()) << "the first query comes before the calendar list";
    EXPECT_EQ(service_->queries[0].from, day(2026, 3, 1));
    EXPECT_EQ(service_->queries[0].to, day(2026, 4, 11, 23, 59) + seconds(59));

    enabled_.onNext({"a", "b"});
    answer();
    ASSERT_EQ(service_->queryCount(), 2U);
    EXPECT_EQ(service_->queries[1].calendars, (std::vector<Text>{"a", "b"}));
}

TEST_F(CalendarViewModelTest, TheStoresAnswerIsMarkedOnTheStoresQueueAndANewerMonthAbandonsAnOlderQuery) {
    service_->items = {item("march", day(2026, 3, 20, 9), day(2026, 3, 20, 10))};
    Recorder cells(model().cellViewModelsObservable());
    selected_.onNext(day(2026, 3, 20));
    const auto beforeAnswer = cells.values.size();
    EXPECT_TRUE(cells.last()[19].events.empty()) << "no items until the store answers";
    selected_.onNext(day(2026, 4, 20));
    answer();
    EXPECT_EQ(service_->queryCount(), 1U) << "March's query never ran";
    EXPECT_GT(cells.values.size(), beforeAnswer);
    EXPECT_EQ(cells.last()[0].date, day(2026, 3, 29));
}

// March's query has run and its answer is slow; April is selected meanwhile. Whenever March's
// answer would come, no cell list after April's shows it.
TEST_F(CalendarViewModelTest, AnOlderMonthsLateAnswerNeverOverwritesTheNewerMonth) {
    service_->answerDelays = {seconds(2)};
    service_->items = {item("march", day(2026, 3, 30, 9), day(2026, 3, 30, 10))};
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 20));
    ASSERT_EQ(service_->queryCount(), 1U);
    EXPECT_TRUE(cellOn(cells.last(), day(2026, 3, 30)).events.empty()) << "March's answer has not come yet";

    service_->items = {item("april", day(2026, 3, 30, 11), day(2026, 3, 30, 12))};
    select(day(2026, 4, 20)); // 30 March is in both grids
    ASSERT_EQ(service_->queryCount(), 2U);
    ASSERT_EQ(ids(cellOn(cells.last(), day(2026, 3, 30)).events), (std::vector<std::string>{"april"}));
    const auto afterApril = cells.values.size();

    service_->storeQueue->advanceBy(seconds(3));
    EXPECT_EQ(cells.values.size(), afterApril) << "nothing comes of March's answer";
    EXPECT_EQ(cells.last()[0].date, day(2026, 3, 29));
    EXPECT_EQ(ids(cellOn(cells.last(), day(2026, 3, 30)).events), (std::vector<std::string>{"april"}));
}

TEST_F(CalendarViewModelTest, ASelectionInsideTheMonthAndTheHoverNeverAskTheStore) {
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 20));
    const auto queries = service_->queryCount();
    select(day(2026, 3, 21));
    hover(day(2026, 3, 5));
    hover(std::nullopt);
    answer();
    EXPECT_EQ(service_->queryCount(), queries);
    EXPECT_TRUE(cellOn(cells.last(), day(2026, 3, 21)).isSelected);
}

TEST_F(CalendarViewModelTest, TheFocusIsTheHoveredDayElseTheSelectedDayAndIsNotDeliveredTwice) {
    service_->items = {item("on20", day(2026, 3, 20, 9), day(2026, 3, 20, 10)),
                       item("on5", day(2026, 3, 5, 9), day(2026, 3, 5, 10))};
    Recorder focus(model().focusedDateEventsObservable());
    select(day(2026, 3, 20));
    EXPECT_EQ(focus.last().date, day(2026, 3, 20));
    EXPECT_EQ(ids(focus.last().events), (std::vector<std::string>{"on20"}));

    hover(day(2026, 3, 5, 12));
    EXPECT_EQ(focus.last().date, day(2026, 3, 5));
    EXPECT_EQ(ids(focus.last().events), (std::vector<std::string>{"on5"}));
    const auto delivered = focus.values.size();

    hover(day(2026, 3, 5, 13)); // the same day again
    storeChanged();             // the same items again
    EXPECT_EQ(focus.values.size(), delivered);

    hover(std::nullopt);
    EXPECT_EQ(focus.last().date, day(2026, 3, 20));
}

TEST_F(CalendarViewModelTest, ClickingADayOfTheNextMonthMovesTheGridClearsTheHoverAndFocusesTheNewDay) {
    Recorder cells(model().cellViewModelsObservable());
    Recorder focus(model().focusedDateEventsObservable());
    select(day(2026, 3, 20));
    hover(day(2026, 4, 2)); // a trailing day of the March grid
    EXPECT_EQ(focus.last().date, day(2026, 4, 2));
    select(day(2026, 4, 2));
    EXPECT_EQ(cells.last()[0].date, day(2026, 3, 29));
    for (const auto& cell : cells.last()) {
        EXPECT_FALSE(cell.isHovered);
    }
    EXPECT_TRUE(cellOn(cells.last(), day(2026, 4, 2)).isSelected);
    EXPECT_EQ(focus.last().date, day(2026, 4, 2));
}

TEST_F(CalendarViewModelTest, AMonthChangeFocusesTheNewDayOnlyOnceItsMonthsItemsAreIn) {
    service_->items = {item("march", day(2026, 3, 20, 9), day(2026, 3, 20, 10)),
                       item("april", day(2026, 4, 20, 9), day(2026, 4, 20, 10))};
    Recorder cells(model().cellViewModelsObservable());
    Recorder focus(model().focusedDateEventsObservable());
    select(day(2026, 3, 20));
    ASSERT_EQ(ids(focus.last().events), (std::vector<std::string>{"march"}));
    const auto delivered = focus.values.size();

    service_->answerDelays = {std::chrono::milliseconds(200)};
    selected_.onNext(day(2026, 4, 20));
    EXPECT_EQ(cells.last()[0].date, day(2026, 3, 29)) << "the grid shows the new month at once";
    EXPECT_EQ(focus.values.size(), delivered) << "no focus on a day whose items are not in yet";

    service_->storeQueue->advanceBy(std::chrono::milliseconds(200));
    ASSERT_EQ(focus.values.size(), delivered + 1);
    EXPECT_EQ(focus.last().date, day(2026, 4, 20));
    EXPECT_EQ(ids(focus.last().events), (std::vector<std::string>{"april"}));

    service_->answerDelays = {std::chrono::milliseconds(200)};
    storeChanged(); // the same month asked again: the shown items stay in the meantime
    hover(day(2026, 4, 2));
    EXPECT_EQ(focus.last().date, day(2026, 4, 2));
}

TEST_F(CalendarViewModelTest, FocusingTodayPutsTheGridsEarlierRemindersFirst) {
    service_->items = {
        item("today-event", day(2026, 3, 15, 9), day(2026, 3, 15, 10)),
        reminder("before-grid", day(2026, 2, 20, 9)),
        reminder("leading-day", day(2026, 2, 28, 9)), // shown in the Monday-first grid only
        reminder("tenth", day(2026, 3, 10, 9)),
        item("tenth-event", day(2026, 3, 10, 9), day(2026, 3, 10, 10)),
        reminder("today-reminder", day(2026, 3, 15, 8)),
        reminder("tomorrow", day(2026, 3, 16, 8)),
    };
    dates_->set(germanCalendar());
    Recorder focus(model().focusedDateEventsObservable());
    select(day(2026, 3, 15, 10));
    EXPECT_EQ(focus.last().date, day(2026, 3, 15));
    EXPECT_EQ(ids(focus.last().events),
              (std::vector<std::string>{"leading-day", "tenth", "today-event", "today-reminder"}));

    hover(day(2026, 3, 10));
    EXPECT_EQ(ids(focus.last().events), (std::vector<std::string>{"tenth", "tenth-event"}))
        << "another day shows only its own items";
}

TEST_F(CalendarViewModelTest, TodayMovesOnlyWhenADateIsSelected) {
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 15));
    EXPECT_TRUE(cellOn(cells.last(), day(2026, 3, 15)).isToday);
    dates_->set(day(2026, 3, 16, 0, 5));
    hover(day(2026, 3, 2));
    EXPECT_TRUE(cellOn(cells.last(), day(2026, 3, 15)).isToday);
    select(day(2026, 3, 16));
    EXPECT_TRUE(cellOn(cells.last(), day(2026, 3, 16)).isToday);
    EXPECT_FALSE(cellOn(cells.last(), day(2026, 3, 15)).isToday);
}

struct FilterCase {
    const char* name;
    std::string search;
    bool showDeclined;
    std::vector<std::string> kept;
};

class GridFilterTest : public CalendarViewModelTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(GridFilterTest, KeepsTheItemsTheDeclinedFilterAndTheSearchLetThrough) {
    const auto on = [](int hour) { return day(2026, 3, 20, hour); };
    auto declined = item("declined", on(8), on(9), EventType::event(EventStatus::declined));
    auto birthday = item("birthday", day(2026, 3, 20), day(2026, 3, 21), EventType::birthday());
    auto task = item("task", on(9), on(9), EventType::reminder());
    auto spaced = item("Team meeting", on(10), on(11));
    spaced.id = "spaced";
    auto located = item("located", on(11), on(12));
    located.location = Text("Room 5");
    auto linked = item("linked", on(12), on(13));
    linked.url = Url::parse("https://Example.org/ZOOM");
    auto noted = item("noted", on(13), on(14));
    noted.notes = Text("Bring the Straße map");
    auto single = item("single", on(14), on(15));
    single.participants = {Participant{"Ann"}};
    auto pair = item("pair", on(15), on(16));
    pair.participants = {Participant{"Ann"}, Participant{"Bob"}};
    service_->items = {declined, birthday, task, spaced, located, linked, noted, single, pair};

    const auto& c = GetParam();
    settings_.declined.onNext(c.showDeclined);
    search_.onNext(c.search);
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 20));
    EXPECT_EQ(ids(cells.last()[19].events), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridFilterTest,
    ::testing::Values(FilterCase{"DeclinedDroppedBirthdaysAndRemindersKept",
                                 "",
                                 false,
                                 {"birthday", "task", "spaced", "located", "linked", "noted", "single", "pair"}},
                      FilterCase{
                          "DeclinedShownWhenTheSettingIsOn",
                          "",
                          true,
                          {"declined", "birthday", "task", "spaced", "located", "linked", "noted", "single", "pair"}},
                      // Two participants' names are joined with a space, so they hold one.
                      FilterCase{"OneSpaceIsARealSearch", " ", false, {"spaced", "located", "noted", "pair"}},
                      FilterCase{"CaseIsIgnored", "MEETING", false, {"spaced"}},
                      FilterCase{"UrlIsSearched", "example.org/zoom", false, {"linked"}},
                      FilterCase{"NotesAreSearchedWithCaseFolding", "STRASSE", false, {"noted"}},
                      FilterCase{"AParticipantsNameKeepsTheItem", "bob", false, {"pair"}},
                      FilterCase{"NothingMatches", "xyz", true, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CalendarViewModelTest, ItemsSpanningDaysAreOnEachOfTheirDays) {
    service_->items = {item("trip", day(2026, 3, 19, 18), day(2026, 3, 21, 9)),
                       item("allday", day(2026, 3, 23), day(2026, 3, 24)),
                       item("instant", day(2026, 3, 25, 0), day(2026, 3, 25, 0))};
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 20));
    const auto& grid = cells.last();
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const bool expected =
            grid[i].calendar.isDateInRange(grid[i].date, service_->items[0].start, service_->items[0].end) ||
            grid[i].calendar.isDateInRange(grid[i].date, service_->items[1].start, service_->items[1].end) ||
            grid[i].calendar.isDateInRange(grid[i].date, service_->items[2].start, service_->items[2].end);
        EXPECT_EQ(!grid[i].events.empty(), expected) << i;
    }
    EXPECT_EQ(ids(cellOn(grid, day(2026, 3, 23)).events), (std::vector<std::string>{"allday"}));
    EXPECT_TRUE(cellOn(grid, day(2026, 3, 24)).events.empty()) << "an all-day item ends at the next midnight";
}

TEST_F(CalendarViewModelTest, SizesFollowTheScale) {
    Recorder size(model().cellSize());
    Recorder scaling(model().calendarScaling());
    EXPECT_EQ(size.last(), 25);
    settings_.scaling.onNext(1.1);
    EXPECT_DOUBLE_EQ(size.last(), 28.5);
    settings_.scaling.onNext(1.2);
    EXPECT_DOUBLE_EQ(size.last(), 32);
    EXPECT_DOUBLE_EQ(scaling.last(), 1.2);
}

TEST_F(CalendarViewModelTest, DatesOutsideTheGridMarkNoCell) {
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 20));
    hover(day(2026, 5, 1));
    for (const auto& cell : cells.last()) {
        EXPECT_FALSE(cell.isHovered);
    }
    hover(day(2026, 4, 11, 23, 59)); // the last cell's last minute
    EXPECT_TRUE(cells.last()[41].isHovered);
}

TEST_F(CalendarViewModelTest, TheTopLeftCellIsHoveredAndSelectedFromTheFirstInstantOfItsDay) {
    Recorder cells(model().cellViewModelsObservable());
    select(day(2026, 3, 20)); // March 2026 starts on a Sunday: the grid's first cell is March 1
    const TimePoint firstCell = cells.last()[0].date;
    ASSERT_EQ(firstCell, day(2026, 3, 1));
    hover(firstCell);
    EXPECT_TRUE(cells.last()[0].isHovered);
    hover(std::nullopt);
    select(firstCell);
    EXPECT_TRUE(cells.last()[0].isSelected);
    EXPECT_FALSE(cells.last()[1].isSelected);
}

} // namespace
} // namespace vantor::testing
