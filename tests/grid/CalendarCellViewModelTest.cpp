#include <vector>

#include <gtest/gtest.h>

#include "grid/model/CalendarCellViewModel.h"
#include "tests/grid/GridFixture.h"

namespace vantor::testing {
namespace {

CalendarCellViewModel cellWith(std::vector<EventModel> events) {
    return CalendarCellViewModel{day(2026, 3, 20), true, false, false, false, EventList(std::move(events)),
                                 usCalendar()};
}

EventModel from(const CalendarModel& calendar) {
    return item("x", day(2026, 3, 20, 9), day(2026, 3, 20, 10), EventType::event(EventStatus::accepted), calendar);
}

const Color red = Color::rgba(1, 0, 0);
const Color blue = Color::rgba(0, 0, 1);
const Color green = Color::rgba(0, 1, 0);

TEST(CalendarCellViewModelTest, DotsAreOrderedByAccountThenTitleAndEachColourOnce) {
    const auto bInA = calendarModel("1", "A", "b", red);
    const auto aInB = calendarModel("2", "B", "a", blue);
    const auto cInA = calendarModel("3", "A", "c", red); // same colour as bInA
    const auto cell = cellWith({from(aInB), from(cInA), from(bInA), from(aInB)});
    EXPECT_EQ(cell.eventColors(), (std::vector<Color>{red, blue}));
}

TEST(CalendarCellViewModelTest, AccountsDifferingOnlyInCaseCountAsEqualAndTheSortIsStable) {
    const auto zInWork = calendarModel("1", "Work", "z", green);
    const auto aInwork = calendarModel("2", "work", "a", blue);
    const auto bInWORK = calendarModel("3", "WORK", "b", red);
    const auto bInWork = calendarModel("4", "Work", "B", green);
    EXPECT_EQ(cellWith({from(zInWork), from(bInWORK), from(aInwork)}).eventColors(),
              (std::vector<Color>{blue, red, green}));
    EXPECT_EQ(cellWith({from(bInWork), from(bInWORK)}).eventColors(), (std::vector<Color>{green, red}))
        << "equal keys keep the items' order";
}

TEST(CalendarCellViewModelTest, ADayWithoutItemsHasNoDotsAndManyCalendarsHaveNoBound) {
    EXPECT_TRUE(cellWith({}).eventColors().empty());
    std::vector<EventModel> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(from(calendarModel("c", "A", "t", Color::rgba(i / 20.0, 0, 0))));
    }
    EXPECT_EQ(cellWith(many).eventColors().size(), 20U);
}

struct BorderCase {
    const char* name;
    bool today;
    bool selected;
    bool hovered;
    CellBorderColor expected;
};

class BorderColorTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderColorTest, TodayWinsOverSelectionWhichWinsOverHover) {
    auto cell = cellWith({});
    cell.isToday = GetParam().today;
    cell.isSelected = GetParam().selected;
    cell.isHovered = GetParam().hovered;
    EXPECT_EQ(cell.borderColor(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Marks, BorderColorTest,
                         ::testing::Values(BorderCase{"Plain", false, false, false, CellBorderColor::clear},
                                           BorderCase{"Hovered", false, false, true, CellBorderColor::tertiaryLabel},
                                           BorderCase{"Selected", false, true, true, CellBorderColor::secondaryLabel},
                                           BorderCase{"TodaySelectedAndHovered", true, true, true,
                                                      CellBorderColor::accent}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor::testing
