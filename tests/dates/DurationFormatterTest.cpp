#include <gtest/gtest.h>

#include "core/dates/DateComponentsFormatter.h"
#include "core/dates/RelativeDateTimeFormatter.h"
#include "tests/dates/DateTestSupport.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::gregorian;
using testing::utc;

const TimePoint nine = utc(2026, 3, 2, 8);

struct DurationCase {
    std::chrono::seconds span;
    std::vector<CalendarComponent> units;
    int maximumUnits;
    std::string expected;
};

TEST(DateComponentsFormatter, SplitsIntoAllowedUnitsAndDropsTheRest) {
    const std::vector<CalendarComponent> hoursAndMinutes{CalendarComponent::hour, CalendarComponent::minute};
    const std::vector<CalendarComponent> secondsOnly{CalendarComponent::second};
    const std::vector<DurationCase> cases{
        {0s, hoursAndMinutes, 0, "0m"},
        {59s, hoursAndMinutes, 0, "0m"},
        {60s, hoursAndMinutes, 0, "1m"},
        {1h, hoursAndMinutes, 0, "1h"},
        {1h + 1min + 59s, hoursAndMinutes, 0, "1h 1m"},
        {30h, hoursAndMinutes, 2, "30h"},
        {-5min, hoursAndMinutes, 0, "-5m"},
        {1h + 30min, hoursAndMinutes, 1, "1h"},
        {45s, secondsOnly, 0, "45s"},
        {2min + 5s, secondsOnly, 0, "125s"},
    };
    DateComponentsFormatter formatter(gregorian("en_US", "Europe/Berlin"));
    for (const DurationCase& c : cases) {
        formatter.setAllowedUnits(c.units);
        formatter.setMaximumUnitCount(c.maximumUnits);
        EXPECT_EQ(formatter.string(nine, nine + c.span), c.expected) << c.span.count() << " s";
    }
}

TEST(DateComponentsFormatter, FormatsComponentsWithAFixedLength) {
    DateComponentsFormatter formatter(gregorian("en_US", "Europe/Berlin"));
    DateComponents sixHours;
    sixHours.hour = 6;
    EXPECT_EQ(formatter.string(sixHours), "6h");
    DateComponents week;
    week.weekOfMonth = 1;
    EXPECT_EQ(formatter.string(week), "7d");
    DateComponents month;
    month.month = 1;
    EXPECT_EQ(formatter.string(month), std::nullopt);
    formatter.setAllowedUnits({});
    EXPECT_EQ(formatter.string(sixHours), std::nullopt);
}

TEST(DateComponentsFormatter, UsesTheCalendarsLocale) {
    DateComponents sixHours;
    sixHours.hour = 6;
    EXPECT_EQ(DateComponentsFormatter(gregorian("de_DE", "Europe/Berlin")).string(sixHours), "6 Std.");
}

TEST(RelativeDateTimeFormatter, NamesTheLargestNonZeroField) {
    const RelativeDateTimeFormatter formatter(gregorian("en_US", "Europe/Berlin"));
    const auto components = [](std::optional<int> day, std::optional<int> hour, std::optional<int> minute) {
        DateComponents c;
        c.day = day;
        c.hour = hour;
        c.minute = minute;
        return c;
    };
    EXPECT_EQ(formatter.string(components(std::nullopt, std::nullopt, 5)), "in 5 minutes");
    EXPECT_EQ(formatter.string(components(std::nullopt, 1, std::nullopt)), "in 1 hour");
    EXPECT_EQ(formatter.string(components(1, std::nullopt, std::nullopt)), "tomorrow");
    EXPECT_EQ(formatter.string(components(0, 0, 30)), "in 30 minutes");
    EXPECT_EQ(formatter.string(DateComponents{}), "now");
}

TEST(RelativeDateTimeFormatter, MeasuresDatesInCalendarUnits) {
    const RelativeDateTimeFormatter formatter(gregorian("en_US", "Europe/Berlin"));
    EXPECT_EQ(formatter.string(nine - 2h, nine), "2 hours ago");
    EXPECT_EQ(formatter.string(nine - 25h, nine), "yesterday");
    EXPECT_EQ(formatter.string(nine + 49h, nine), "in 2 days");
    EXPECT_EQ(formatter.string(nine, nine), "now");
}

} // namespace
} // namespace vantor
