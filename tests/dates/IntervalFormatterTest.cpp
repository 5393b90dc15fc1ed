#include <gtest/gtest.h>

#include <thread>

#include "core/dates/DateFormatter.h"
#include "core/dates/DateIntervalFormatter.h"
#include "core/dates/MakeFormatter.h"
#include "tests/dates/DateTestSupport.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::gregorian;
using testing::utc;

DateIntervalFormatter timeRangeFormatter(const Calendar& calendar) {
    DateIntervalFormatter formatter;
    formatter.setDateTemplate("jm");
    formatter.setCalendar(calendar);
    return formatter;
}

const TimePoint ten = utc(2026, 3, 2, 9); // 10:00 in Berlin, 04:00 in New York

TEST(DateIntervalFormatter, WritesPlainSpacesAndHyphens) {
    // ICU writes "10:00<thin space><en dash><thin space>11:30<narrow no-break space>AM".
    EXPECT_EQ(timeRangeFormatter(gregorian("en_US", "Europe/Berlin")).string(ten, ten + 90min), "10:00 - 11:30 AM");
    EXPECT_EQ(timeRangeFormatter(gregorian("en_GB", "Europe/Berlin")).string(ten, ten + 90min), "10:00-11:30");
}

TEST(DateIntervalFormatter, CalendarBringsItsLocaleAndZone) {
    DateIntervalFormatter formatter = timeRangeFormatter(gregorian("de_DE", "America/New_York"));
    EXPECT_EQ(formatter.locale(), "de_DE");
    EXPECT_EQ(formatter.timeZone(), TimeZone{"America/New_York"});
    EXPECT_EQ(formatter.string(ten, ten + 90min), "04:00-05:30 Uhr");
}

TEST(DateIntervalFormatter, NoStylesGiveAnEmptyText) {
    DateIntervalFormatter formatter;
    formatter.setCalendar(gregorian("en_US", "Europe/Berlin"));
    formatter.setDateStyle(FormatStyle::none);
    formatter.setTimeStyle(FormatStyle::none);
    EXPECT_EQ(formatter.string(ten, ten + 1h), "");
}

TEST(MakeFormatter, TextsFollowTheCalendarsLocaleWhateverTheSystemLocale) {
    const Calendar swedish = gregorian("sv_SE", "Europe/Stockholm");
    auto dates = makeFormatter<DateFormatter>(swedish);
    dates.setDateFormat("EEEE d MMMM");
    EXPECT_EQ(dates.string(ten), "måndag 2 mars");
    EXPECT_EQ(dates.locale(), "sv_SE");
    EXPECT_EQ(dates.timeZone(), TimeZone{"Europe/Stockholm"});
    auto ranges = makeFormatter<DateIntervalFormatter>(swedish);
    ranges.setDateTemplate("ddMMMM");
    EXPECT_EQ(ranges.string(ten, ten + 48h), "2-4 mars");
}

TEST(DateFormatter, RejectsUnknownZonesAndGivesNothingForAnEmptyPattern) {
    DateFormatter formatter = makeFormatter<DateFormatter>(gregorian("en_US", "Europe/Berlin"));
    EXPECT_THROW(formatter.setTimeZone(TimeZone{"Nowhere/Land"}), std::invalid_argument);
    formatter.setDateFormat("");
    EXPECT_EQ(formatter.string(ten), "");
    formatter.setDateStyle(FormatStyle::short_);
    EXPECT_EQ(formatter.string(ten), "3/2/26");
}

struct ZoneCase {
    const char* name;
    std::optional<TimeZone> zone;
    bool hasParticipants;
    std::string expected;
};

TEST(IntervalStringWithTimeZone, ShowsTheItemsOwnZoneOnlyWithoutParticipants) {
    const DateIntervalFormatter formatter = timeRangeFormatter(gregorian("en_US", "Europe/Berlin"));
    const std::vector<ZoneCase> cases{
        {"participants keep the user's zone", TimeZone{"America/New_York"}, true, "10:00 - 11:30 AM"},
        {"floating item", std::nullopt, false, "10:00 - 11:30 AM"},
        {"same zone", TimeZone{"Europe/Berlin"}, false, "10:00 - 11:30 AM"},
        {"zone the database does not know", TimeZone{"Atlantis/Capital"}, false, "10:00 - 11:30 AM"},
        {"other zone", TimeZone{"America/New_York"}, false, "4:00 - 5:30 AM (EST)"},
        {"zone without a letter abbreviation", TimeZone{"Asia/Kolkata"}, false, "2:30 - 4:00 PM (GMT+5:30)"},
    };
    for (const ZoneCase& c : cases) {
        EXPECT_EQ(intervalStringWithTimeZone(ten, ten + 90min, c.zone, formatter, c.hasParticipants), c.expected)
            << c.name;
    }
    EXPECT_EQ(formatter.timeZone(), TimeZone{"Europe/Berlin"});
}

TEST(IntervalStringWithTimeZone, AnotherNameOfTheUsersZoneIsTheSameZone) {
    const std::vector<std::pair<const char*, const char*>> users{
        {"UTC", "Etc/UTC"}, {"Etc/UTC", "UTC"}, {"Asia/Kolkata", "Asia/Calcutta"}, {"Europe/Berlin", "Europe/Berlin"}};
    for (const auto& [user, item] : users) {
        const DateIntervalFormatter formatter = timeRangeFormatter(gregorian("en_US", user));
        const std::string plain = formatter.string(ten, ten + 90min);
        EXPECT_EQ(intervalStringWithTimeZone(ten, ten + 90min, TimeZone{item}, formatter, false), plain)
            << user << " and " << item;
    }
}

TEST(IntervalStringWithTimeZone, ASharedFormatterNeverShowsAnotherThreadsZone) {
    const DateIntervalFormatter formatter = timeRangeFormatter(gregorian("en_US", "Europe/Berlin"));
    const TimeZone newYork{"America/New_York"};
    std::atomic<int> wrong{0};
    const auto work = [&](bool ownZone) {
        for (int i = 0; i < 300; ++i) {
            const std::string text = ownZone ? intervalStringWithTimeZone(ten, ten + 90min, newYork, formatter, false)
                                             : formatter.string(ten, ten + 90min);
            if (text != (ownZone ? "4:00 - 5:30 AM (EST)" : "10:00 - 11:30 AM")) {
                ++wrong;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(work, t % 2 == 0);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace vantor
