#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/model/actions/EventOptionsViewModel.h"
#include "events/model/actions/ItemUrls.h"
#include "tests/actions/ActionFakes.h"
#include "tests/calendar/ServiceFixture.h"

namespace vantor::testing {
namespace {

struct EventUrlCase {
    std::string name;
    std::string identifier;
    bool repeats = false;
    bool allDay = false;
    TimePoint start;
    std::string zone; // the user's
    std::string url;
};

EventModel eventOf(const EventUrlCase& c) {
    EventModel event;
    event.id = Text(c.identifier);
    event.start = c.start;
    event.hasRecurrenceRules = c.repeats;
    event.isAllDay = c.allDay;
    return event;
}

class CalendarEventUrl : public ::testing::TestWithParam<EventUrlCase> {};

TEST_P(CalendarEventUrl, IsBuiltAsTheCalendarApplicationReadsIt) {
    EXPECT_EQ(calendarEventUrl(eventOf(GetParam()), TimeZone{GetParam().zone}).absoluteString(), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Events, CalendarEventUrl,
    ::testing::Values(
        EventUrlCase{"OnceHasNoStamp", "ABC", false, false, utc(2026, 12, 13, 8, 30), "Europe/Berlin",
                     "ical://ekevent/ABC?method=show&options=more"},
        EventUrlCase{"RepeatingTimedIsStampedInUtc", "ABC", true, false, utc(2026, 12, 13, 8, 30), "Europe/Berlin",
                     "ical://ekevent/20261213T083000Z/ABC?method=show&options=more"},
        // An all-day occurrence starts at the user's midnight and is stamped in the user's zone.
        EventUrlCase{"RepeatingAllDayInBerlin", "ABC", true, true, utc(2026, 12, 12, 23), "Europe/Berlin",
                     "ical://ekevent/20261213T000000Z/ABC?method=show&options=more"},
        EventUrlCase{"RepeatingAllDayInLosAngeles", "ABC", true, true, utc(2026, 12, 13, 8), "America/Los_Angeles",
                     "ical://ekevent/20261213T000000Z/ABC?method=show&options=more"},
        EventUrlCase{"RepeatingAllDayInAuckland", "ABC", true, true, utc(2026, 12, 12, 11), "Pacific/Auckland",
                     "ical://ekevent/20261213T000000Z/ABC?method=show&options=more"},
        EventUrlCase{"PathIdentifierStaysOneSegment", "work/team/standup.ics", false, false, utc(2026, 12, 13),
                     "Europe/Berlin", "ical://ekevent/work%2Fteam%2Fstandup.ics?method=show&options=more"},
        EventUrlCase{"QueryAndFragmentInIdentifierAreEncoded", "a?method=delete#x", false, false, utc(2026, 12, 13),
                     "Europe/Berlin", "ical://ekevent/a%3Fmethod%3Ddelete%23x?method=show&options=more"},
        EventUrlCase{"SpacesPercentAndNonAsciiAreEncoded", "Fête 100%.ics", false, false, utc(2026, 12, 13),
                     "Europe/Berlin", "ical://ekevent/F%C3%AAte%20100%25.ics?method=show&options=more"}),
    [](const auto& row) { return row.param.name; });

TEST(ItemUrlsTest, ReminderUrlEncodesTheIdentifier) {
    EventModel reminder;
    reminder.id = "lists/home/buy milk.ics";
    EXPECT_EQ(reminderUrl(reminder).absoluteString(),
              "x-apple-reminderkit://remcdreminder/lists%2Fhome%2Fbuy%20milk.ics");
    reminder.id = "ABC";
    EXPECT_EQ(reminderUrl(reminder).absoluteString(), "x-apple-reminderkit://remcdreminder/ABC");
}

TEST(ItemUrlsTest, UnreservedCharactersStayAsTheyAre) {
    EXPECT_EQ(percentEncoded("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percentEncoded("/:@&=+$,;"), "%2F%3A%40%26%3D%2B%24%2C%3B");
}

// The user's calendar system and digits do not reach the stamp: a Buddhist-calendar locale
// would write the year 2569, an Arabic one Arabic-Indic digits.
class StampInLocale : public ::testing::TestWithParam<std::string> {};

TEST_P(StampInLocale, IsGregorianWithAsciiDigits) {
    EventModel event;
    event.id = "ABC";
    event.start = utc(2026, 12, 13, 8, 30);
    event.hasRecurrenceRules = true;
    auto workspace = std::make_shared<RecordingWorkspace>();
    const auto dates = std::make_shared<FixedDateProvider>(Calendar::forLocale(GetParam(), TimeZone{"Asia/Bangkok"}),
                                                           utc(2026, 12, 1));
    EventOptionsViewModel menu(event, dates, std::make_shared<UnusedCalendarService>(), workspace,
                               ContextMenuSource::list);
    menu.triggerAction(EventAction::open());
    ASSERT_EQ(workspace->opened.size(), 1U);
    EXPECT_EQ(workspace->opened[0].url.absoluteString(),
              "ical://ekevent/20261213T083000Z/ABC?method=show&options=more");
    ASSERT_TRUE(workspace->opened[0].item);
    EXPECT_EQ(workspace->opened[0].item->day, "2026-12-13");
    EXPECT_EQ(workspace->opened[0].item->identifier, "ABC");

    event.isAllDay = true;
    event.start = utc(2026, 12, 12, 17); // midnight in Bangkok
    EventOptionsViewModel allDay(event, dates, std::make_shared<UnusedCalendarService>(), workspace,
                                 ContextMenuSource::list);
    allDay.triggerAction(EventAction::open());
    ASSERT_EQ(workspace->opened.size(), 2U);
    EXPECT_EQ(workspace->opened[1].url.absoluteString(),
              "ical://ekevent/20261213T000000Z/ABC?method=show&options=more");
}

INSTANTIATE_TEST_SUITE_P(Locales, StampInLocale, ::testing::Values("th_TH", "ar_EG", "fa_IR", "en_US"),
                         [](const auto& row) { return row.param; });

} // namespace
} // namespace vantor::testing
