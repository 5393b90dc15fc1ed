#include <climits>

#include <gtest/gtest.h>

#include "core/dates/Calendar.h"
#include "tests/dates/DateTestSupport.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::gregorian;
using testing::utc;

const Calendar& berlin() {
    static const Calendar c = gregorian("de_DE", "Europe/Berlin");
    return c;
}

const Calendar& newYork() {
    static const Calendar c = gregorian("en_US", "America/New_York");
    return c;
}

struct AddCase {
    const char* name;
    const Calendar* calendar;
    TimePoint date;
    CalendarComponent component;
    int amount;
    TimePoint expected;
};

TEST(CalendarArithmetic, AddsWithoutWrapping) {
    const Calendar& b = berlin();
    const Calendar& ny = newYork();
    const std::vector<AddCase> cases{
        {"day over the year end", &b, at(b, 2026, 12, 31, 9), CalendarComponent::day, 1, at(b, 2027, 1, 1, 9)},
        {"month from 31 January", &b, at(b, 2026, 1, 31, 9), CalendarComponent::month, 1, at(b, 2026, 2, 28, 9)},
        {"month into a leap February", &b, at(b, 2028, 1, 31, 9), CalendarComponent::month, 1, at(b, 2028, 2, 29, 9)},
        {"month back from 31 March", &b, at(b, 2026, 3, 31, 9), CalendarComponent::month, -1, at(b, 2026, 2, 28, 9)},
        {"week of month back", &b, at(b, 2026, 3, 4, 9), CalendarComponent::weekOfMonth, -1, at(b, 2026, 2, 25, 9)},
        {"week of month forward over a month end", &b, at(b, 2026, 3, 30, 9), CalendarComponent::weekOfMonth, 1,
         at(b, 2026, 4, 6, 9)},
        {"day over the autumn change keeps the wall time", &b, at(b, 2026, 10, 24, 10), CalendarComponent::day, 1,
         at(b, 2026, 10, 25, 10)},
        {"day over the spring change keeps the wall time", &ny, at(ny, 2026, 3, 7, 10), CalendarComponent::day, 1,
         at(ny, 2026, 3, 8, 10)},
        {"second back from midnight", &b, at(b, 2026, 3, 3), CalendarComponent::second, -1,
         at(b, 2026, 3, 2, 23, 59, 59)},
        {"hours count real time over a change", &b, at(b, 2026, 10, 25), CalendarComponent::hour, 48,
         at(b, 2026, 10, 26, 23)},
    };
    for (const AddCase& c : cases) {
        EXPECT_EQ(c.calendar->dateByAdding(c.component, c.amount, c.date), c.expected) << c.name;
    }
    EXPECT_EQ(at(b, 2026, 10, 25, 10) - at(b, 2026, 10, 24, 10), 25h);
    EXPECT_EQ(at(ny, 2026, 3, 8, 10) - at(ny, 2026, 3, 7, 10), 23h);
}

TEST(CalendarArithmetic, AddsDateComponentsLargestFirst) {
    const Calendar& b = berlin();
    DateComponents oneDay;
    oneDay.day = 1;
    // 23:30 before the autumn change: the next calendar day at 23:30, 25 hours later.
    EXPECT_EQ(b.dateByAdding(oneDay, at(b, 2026, 10, 24, 23, 30)), at(b, 2026, 10, 25, 23, 30));
    DateComponents monthAndDay;
    monthAndDay.month = 1;
    monthAndDay.day = 1;
    EXPECT_EQ(b.dateByAdding(monthAndDay, at(b, 2026, 1, 31, 8)), at(b, 2026, 3, 1, 8));
}

TEST(CalendarArithmetic, ASumOutsideTheCalendarIsNone) {
    const TimePoint start = at(berlin(), 2026, 1, 1);
    EXPECT_EQ(berlin().dateByAdding(CalendarComponent::year, INT_MAX, start), std::nullopt);
    EXPECT_EQ(berlin().dateByAdding(CalendarComponent::day, INT_MIN, start), std::nullopt);
    DateComponents farMonths;
    farMonths.month = INT_MAX;
    EXPECT_EQ(berlin().dateByAdding(farMonths, start), std::nullopt);
    EXPECT_TRUE(berlin().dateByAdding(CalendarComponent::second, INT_MAX, start));
}

TEST(CalendarArithmetic, SetsTheTimeOnTheSameDayAcrossChanges) {
    const Calendar& b = berlin();
    const Calendar& ny = newYork();
    // The day of the autumn change is 25 hours long; 23:59:59 is still on it.
    EXPECT_EQ(b.dateBySettingTime(23, 59, 59, at(b, 2026, 10, 25, 10)), utc(2026, 10, 25, 22, 59, 59));
    EXPECT_EQ(b.startOfDay(at(b, 2026, 10, 25, 15)), utc(2026, 10, 24, 22));
    // 02:30 happens twice on that day: the first one is taken.
    EXPECT_EQ(b.dateBySettingTime(2, 30, 0, at(b, 2026, 10, 25, 15)), utc(2026, 10, 25, 0, 30));
    // 02:30 does not happen on the day of the spring change: the next time that exists.
    EXPECT_EQ(ny.dateBySettingTime(2, 30, 0, at(ny, 2026, 3, 8, 12)), utc(2026, 3, 8, 7));
    EXPECT_EQ(ny.dateBySettingTime(23, 59, 59, at(ny, 2026, 3, 8, 1)), utc(2026, 3, 9, 3, 59, 59));
    EXPECT_EQ(b.dateBySettingTime(24, 0, 0, at(b, 2026, 3, 8)), std::nullopt);
    EXPECT_EQ(b.dateBySettingTime(23, 60, 0, at(b, 2026, 3, 8)), std::nullopt);
}

TEST(CalendarArithmetic, FormsDatesFromComponents) {
    const Calendar& b = berlin();
    EXPECT_EQ(at(b, 2026, 3, 2, 9, 30, 15), utc(2026, 3, 2, 8, 30, 15));
    EXPECT_EQ(at(b, 2026, 7, 2, 9, 30, 15), utc(2026, 7, 2, 7, 30, 15));
    DateComponents dayOnly;
    dayOnly.year = 2026;
    dayOnly.month = 3;
    dayOnly.day = 5;
    EXPECT_EQ(b.date(dayOnly), utc(2026, 3, 4, 23));
    DateComponents noDay;
    noDay.year = 2026;
    noDay.month = 3;
    EXPECT_EQ(b.date(noDay), std::nullopt);
}

TEST(CalendarArithmetic, GivesTheIntervalOfDayMonthAndYear) {
    const Calendar& b = berlin();
    const auto day = b.dateInterval(CalendarComponent::day, at(b, 2026, 10, 25, 12));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->start, at(b, 2026, 10, 25));
    EXPECT_EQ(day->end - day->start, 25h);
    EXPECT_EQ(b.dateInterval(CalendarComponent::month, at(b, 2026, 3, 17, 12)),
              (DateInterval{at(b, 2026, 3, 1), at(b, 2026, 4, 1)}));
    EXPECT_EQ(b.dateInterval(CalendarComponent::year, at(b, 2026, 3, 17, 12)),
              (DateInterval{at(b, 2026, 1, 1), at(b, 2027, 1, 1)}));
    EXPECT_EQ(b.dateInterval(CalendarComponent::minute, at(b, 2026, 3, 17, 12)), std::nullopt);
}

TEST(CalendarArithmetic, MeasuresSpansInTheGivenUnits) {
    const Calendar& b = berlin();
    const TimePoint from = at(b, 2026, 3, 2, 9, 0, 0);
    const auto forward = b.components({CalendarComponent::minute, CalendarComponent::second}, from, from + 5min + 30s);
    EXPECT_EQ(forward.minute, 5);
    EXPECT_EQ(forward.second, 30);
    EXPECT_EQ(forward.hour, std::nullopt);
    const auto backward = b.components({CalendarComponent::minute, CalendarComponent::second}, from, from - 90s);
    EXPECT_EQ(backward.minute, -1);
    EXPECT_EQ(backward.second, -30);
    const auto days = b.components({CalendarComponent::day, CalendarComponent::hour}, at(b, 2026, 10, 24, 10),
                                   at(b, 2026, 10, 26, 11));
    EXPECT_EQ(days.day, 2);
    EXPECT_EQ(days.hour, 1);
}

TEST(CalendarArithmetic, ReadsWeekFieldsWithTheLocalesWeekRules) {
    const TimePoint sunday = utc(2026, 1, 4, 12);
    EXPECT_EQ(gregorian("de_DE", "Europe/Berlin").component(CalendarComponent::weekOfYear, sunday), 1);
    EXPECT_EQ(gregorian("en_US", "Europe/Berlin").component(CalendarComponent::weekOfYear, sunday), 2);
    EXPECT_EQ(gregorian("en_US", "Europe/Berlin").component(CalendarComponent::weekday, sunday), 1);
}

} // namespace
} // namespace vantor
