#include <gtest/gtest.h>

#include <string>

#include "core/dates/Calendar.h"
#include "tests/dates/DateTestSupport.h"

namespace vantor {
namespace {

using testing::at;
using testing::gregorian;
using testing::utc;

struct LocaleCase {
    const char* locale;
    const char* identifier;
    int firstWeekday;
    std::vector<std::string> weekdays;
};

class CalendarForLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CalendarForLocale, TakesSystemFirstWeekdayAndNamesFromTheLocale) {
    const LocaleCase& c = GetParam();
    const Calendar calendar = Calendar::forLocale(c.locale, TimeZone{"Europe/Berlin"});
    EXPECT_EQ(calendar.identifier(), c.identifier);
    EXPECT_EQ(calendar.locale(), c.locale);
    EXPECT_EQ(calendar.timeZone(), TimeZone{"Europe/Berlin"});
    EXPECT_EQ(calendar.firstWeekday(), c.firstWeekday);
    EXPECT_EQ(calendar.veryShortWeekdaySymbols(), c.weekdays);
}

INSTANTIATE_TEST_SUITE_P(Locales, CalendarForLocale,
                         ::testing::Values(LocaleCase{"en_US", "gregorian", 1, {"S", "M", "T", "W", "T", "F", "S"}},
                                           LocaleCase{"en_GB", "gregorian", 2, {"S", "M", "T", "W", "T", "F", "S"}},
                                           LocaleCase{"de_DE", "gregorian", 2, {"S", "M", "D", "M", "D", "F", "S"}},
                                           LocaleCase{"th_TH", "buddhist", 1, {"อา", "จ", "อ", "พ", "พฤ", "ศ", "ส"}},
                                           LocaleCase{"ar_EG", "gregorian", 7, {"ح", "ن", "ث", "ر", "خ", "ج", "س"}}),
                         [](const ::testing::TestParamInfo<LocaleCase>& row) { return std::string(row.param.locale); });

TEST(Calendar, RejectsUnknownZonesAndSystems) {
    EXPECT_THROW(Calendar::forLocale("en_US", TimeZone{"Mars/Olympus"}), std::invalid_argument);
    EXPECT_THROW(Calendar::forLocale("en_US", TimeZone{""}), std::invalid_argument);
    EXPECT_THROW(Calendar::make("martian", "en_US", TimeZone{"UTC"}), std::invalid_argument);
}

TEST(Calendar, EqualityFollowsSystemLocaleAndZone) {
    const Calendar berlin = gregorian("de_DE", "Europe/Berlin");
    EXPECT_EQ(berlin, gregorian("de_DE", "Europe/Berlin"));
    EXPECT_NE(berlin, gregorian("de_DE", "America/New_York"));
    EXPECT_NE(berlin, gregorian("en_US", "Europe/Berlin"));
    EXPECT_NE(berlin, Calendar::make("buddhist", "de_DE", TimeZone{"Europe/Berlin"}));
    EXPECT_EQ(berlin.withTimeZone(TimeZone{"America/New_York"}), gregorian("de_DE", "America/New_York"));
}

TEST(Calendar, BuddhistCalendarFormsDatesInItsOwnYears) {
    const Calendar thai = Calendar::forLocale("th_TH", TimeZone{"Asia/Bangkok"});
    EXPECT_EQ(at(thai, 2569, 3, 2, 9), utc(2026, 3, 2, 2));
    EXPECT_EQ(thai.component(CalendarComponent::year, utc(2026, 3, 2, 2)), 2569);
    EXPECT_EQ(thai.component(CalendarComponent::month, utc(2026, 3, 2, 2)), 3);
}

TEST(Calendar, SameDayIsJudgedInTheCalendarsZone) {
    const TimePoint lateUtc = utc(2026, 3, 2, 23, 30); // 00:30 on 3 March in Berlin
    const TimePoint earlyUtc = utc(2026, 3, 3, 0, 10);
    EXPECT_TRUE(gregorian("en_US", "Europe/Berlin").isDateInSameDay(lateUtc, earlyUtc));
    EXPECT_FALSE(gregorian("en_US", "UTC").isDateInSameDay(lateUtc, earlyUtc));
    EXPECT_FALSE(gregorian("en_US", "America/New_York").isDateInSameDay(utc(2026, 3, 3, 4, 59), utc(2026, 3, 3, 5, 0)));
}

TEST(Calendar, ComparesAtEachGranularity) {
    const Calendar c = gregorian("en_GB", "Europe/Berlin");
    const TimePoint a = at(c, 2026, 1, 31, 23, 0, 0);
    struct Case {
        TimePoint b;
        CalendarComponent granularity;
        std::strong_ordering expected;
    };
    const std::vector<Case> cases{
        {at(c, 2026, 2, 1, 0, 0, 0), CalendarComponent::day, std::strong_ordering::less},
        {at(c, 2026, 1, 1, 0, 0, 0), CalendarComponent::month, std::strong_ordering::equal},
        {at(c, 2026, 2, 1, 0, 0, 0), CalendarComponent::month, std::strong_ordering::less},
        {at(c, 2025, 12, 31, 0, 0, 0), CalendarComponent::year, std::strong_ordering::greater},
        {at(c, 2026, 1, 31, 23, 59, 59), CalendarComponent::hour, std::strong_ordering::equal},
        {a + std::chrono::milliseconds(999), CalendarComponent::second, std::strong_ordering::equal},
        {a + std::chrono::milliseconds(1000), CalendarComponent::second, std::strong_ordering::less},
        {a - std::chrono::milliseconds(1), CalendarComponent::second, std::strong_ordering::greater},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.compare(a, k.b, k.granularity), k.expected) << static_cast<int>(k.granularity);
    }
}

TEST(Calendar, HourGranularityFollowsHalfHourZones) {
    const Calendar kolkata = gregorian("en_IN", "Asia/Kolkata");
    // 10:29 and 10:31 UTC are 15:59 and 16:01 in Kolkata.
    EXPECT_EQ(kolkata.compare(utc(2026, 1, 5, 10, 29), utc(2026, 1, 5, 10, 31), CalendarComponent::hour),
              std::strong_ordering::less);
    EXPECT_EQ(kolkata.compare(utc(2026, 1, 5, 10, 31), utc(2026, 1, 5, 11, 29), CalendarComponent::hour),
              std::strong_ordering::equal);
}

TEST(Calendar, DateInRangeCoversTheDaysAnItemSpans) {
    const Calendar c = gregorian("en_US", "Europe/Berlin");
    const TimePoint monday = at(c, 2026, 3, 2);
    const TimePoint wednesday = at(c, 2026, 3, 4);
    struct Case {
        TimePoint date, start, end;
        bool expected;
    };
    const std::vector<Case> cases{
        {at(c, 2026, 3, 2, 12), monday, wednesday, true},
        {at(c, 2026, 3, 3, 23, 59), monday, wednesday, true},
        {at(c, 2026, 3, 4, 0), monday, wednesday, false},
        {at(c, 2026, 3, 1, 23, 59), monday, wednesday, false},
        // 10:00 to midnight covers only its first day.
        {at(c, 2026, 3, 2, 8), at(c, 2026, 3, 2, 10), at(c, 2026, 3, 3), true},
        {at(c, 2026, 3, 3, 8), at(c, 2026, 3, 2, 10), at(c, 2026, 3, 3), false},
        // A zero-length item covers its one day, also at midnight.
        {at(c, 2026, 3, 3, 20), at(c, 2026, 3, 3), at(c, 2026, 3, 3), true},
        {at(c, 2026, 3, 2, 20), at(c, 2026, 3, 3), at(c, 2026, 3, 3), false},
        // An end before the start covers nothing.
        {at(c, 2026, 3, 3, 12), wednesday, monday, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(c.isDateInRange(cases[i].date, cases[i].start, cases[i].end), cases[i].expected) << "case " << i;
    }
}

TEST(Calendar, MatchesOnlyThePresentFields) {
    const Calendar c = gregorian("en_US", "America/New_York");
    DateComponents midnight;
    midnight.hour = 0;
    midnight.minute = 0;
    EXPECT_TRUE(c.matches(at(c, 2026, 3, 8, 0, 0, 30), midnight));
    EXPECT_FALSE(c.matches(at(c, 2026, 3, 8, 0, 1), midnight));
    EXPECT_FALSE(c.matches(at(c, 2026, 3, 8, 12, 0), midnight));
    EXPECT_TRUE(c.matches(at(c, 2026, 3, 8, 12, 0), DateComponents{}));
}

} // namespace
} // namespace vantor
