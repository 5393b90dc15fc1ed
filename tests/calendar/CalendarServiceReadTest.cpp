#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/calendar/AwaitResult.h"
#include "tests/calendar/ServiceFixture.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> idsOf(const std::vector<CalendarModel>& calendars) {
    std::vector<std::string> ids;
    for (const CalendarModel& calendar : calendars) {
        ids.emplace_back(calendar.id.str());
    }
    return ids;
}

std::vector<std::string> titlesOf(const std::vector<EventModel>& items) {
    std::vector<std::string> titles;
    for (const EventModel& item : items) {
        titles.emplace_back(item.title.str());
    }
    return titles;
}

std::vector<EventModel> itemsOf(ServiceFixture& fixture, std::vector<Text> calendars) {
    const auto outcome = awaitResult(
        fixture.service()->calendarItems(ServiceFixture::weekStart(), ServiceFixture::weekEnd(), std::move(calendars)));
    EXPECT_TRUE(outcome.completed) << outcome.errorMessage();
    EXPECT_EQ(outcome.values.size(), 1U);
    return outcome.values.empty() ? std::vector<EventModel>{} : outcome.values.front();
}

TEST(CalendarServiceReadTest, ListsEventCalendarsThenReminderCalendarsWithTheMixedOneTwice) {
    ServiceFixture fixture;
    const auto outcome = awaitResult(fixture.service()->calendars());
    ASSERT_EQ(outcome.values.size(), 1U);
    EXPECT_TRUE(outcome.completed);
    const std::vector<CalendarModel>& calendars = outcome.values.front();
    EXPECT_THAT(idsOf(calendars),
                ElementsAre("personal/events", "personal/mixed", "shared/holidays", "personal/mixed"));
    EXPECT_EQ(calendars.front(), (CalendarModel{"personal/events", "personal", "Events", Color::rgba(0.2, 0.4, 0.8)}));
}

TEST(CalendarServiceReadTest, CalendarsCompleteEmptyOnceTheServiceIsGone) {
    ServiceFixture fixture;
    const auto calendars = fixture.service()->calendars();
    fixture.dropService();
    const auto outcome = awaitResult(calendars);
    EXPECT_TRUE(outcome.completed);
    EXPECT_TRUE(outcome.values.empty());
}

TEST(CalendarServiceReadTest, AnEmptyIdentifierListFindsNothing) {
    ServiceFixture fixture;
    EXPECT_TRUE(itemsOf(fixture, {}).empty());
    EXPECT_TRUE(itemsOf(fixture, {"no/such/calendar"}).empty());
}

TEST(CalendarServiceReadTest, ACalendarListedForBothKindsGivesItsEventsThenItsReminders) {
    ServiceFixture fixture;
    const auto items = itemsOf(fixture, {"personal/mixed"});
    EXPECT_THAT(titlesOf(items), ElementsAre("Review", "Taxes", "Water the plants"));
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].type, EventType::event(EventStatus::maybe));
    EXPECT_EQ(items[2].type, EventType::reminder());
    EXPECT_TRUE(items[2].isAllDay);
    EXPECT_EQ(items[2].start, utc(2024, 4, 12, 22));
    EXPECT_EQ(items[2].end, utc(2024, 4, 13, 21, 59) + std::chrono::seconds(59));
}

TEST(CalendarServiceReadTest, TheSharedItemsAreTheItemsInTheirOrder) {
    ServiceFixture fixture;
    const std::vector<Text> calendars{"personal/events", "personal/mixed", "shared/holidays"};
    const auto expected = itemsOf(fixture, calendars);
    ASSERT_GE(expected.size(), 3U);
    const auto outcome = awaitResult(
        fixture.service()->sharedCalendarItems(ServiceFixture::weekStart(), ServiceFixture::weekEnd(), calendars));
    EXPECT_TRUE(outcome.completed) << outcome.errorMessage();
    ASSERT_EQ(outcome.values.size(), 1U);
    ASSERT_NE(outcome.values.front(), nullptr);
    EXPECT_EQ(*outcome.values.front(), expected);
}

// A due date is a Gregorian date (the iCalendar format knows no other), whatever the user's
// own calendar system.
TEST(CalendarServiceReadTest, ADueDateIsTheSameDayInEveryCalendarSystem) {
    for (const std::string locale : {"th_TH", "fa_IR", "ar_SA", "ja_JP@calendar=japanese"}) {
        ServiceFixture fixture(std::nullopt,
                               [locale] { return Calendar::forLocale(locale, TimeZone{"Europe/Berlin"}); });
        const auto items = itemsOf(fixture, {"personal/mixed"});
        ASSERT_EQ(titlesOf(items).back(), "Water the plants") << locale;
        EXPECT_EQ(items.back().start, utc(2024, 4, 12, 22)) << locale;
        EXPECT_EQ(items.back().end, utc(2024, 4, 13, 21, 59) + std::chrono::seconds(59)) << locale;
    }
}

TEST(CalendarServiceReadTest, OnlyListedCalendarsAreAskedWhateverTheListsOrder) {
    ServiceFixture fixture;
    const auto items = itemsOf(fixture, {"shared/holidays", "nope", "personal/events", "shared/holidays"});
    EXPECT_EQ(items.size(), 10U) << "five stand-ups, three marathon days, lunch and the fair";
    for (const EventModel& item : items) {
        EXPECT_NE(item.calendar.id, Text("personal/mixed"));
        EXPECT_TRUE(item.type.isEvent());
        if (item.calendar.id == Text("shared/holidays")) {
            EXPECT_EQ(item.timeZone, std::nullopt) << "a subscribed calendar's items have no zone";
        }
    }
}

} // namespace
} // namespace vantor::testing
