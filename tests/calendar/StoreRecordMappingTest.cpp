#include <gtest/gtest.h>

#include "core/calendar/StoreRecordMapping.h"
#include "tests/calendar/ServiceFixture.h"

namespace vantor::testing {
namespace {

using store::ParticipantStatus;
using store::StoreAttendee;

std::shared_ptr<const store::StoreCalendar> calendarOf(store::CalendarKind kind) {
    return std::make_shared<const store::StoreCalendar>(
        store::StoreCalendar{"work/team", "work", "Team", Color::rgba(0.2, 0.4, 0.8), kind, {"me@example.com"}});
}

store::StoreEvent eventWith(store::EventDetails details, TimePoint start = utc(2024, 4, 8, 8),
                            TimePoint end = utc(2024, 4, 8, 9),
                            store::CalendarKind kind = store::CalendarKind::ordinary) {
    details.itemIdentifier = "work/team/item.ics";
    details.title = "Item";
    return store::StoreEvent(start, end, start, std::make_shared<const store::EventDetails>(std::move(details)),
                             calendarOf(kind));
}

const StoreAttendee me{"mailto:me@example.com", "Me", ParticipantStatus::accepted, true};
const StoreAttendee boss{"mailto:boss@example.com", "Boss", ParticipantStatus::tentative, false};
const StoreAttendee nameless{"mailto:ann@example.com", std::nullopt, ParticipantStatus::declined, false};

struct ParticipantCase {
    const char* name;
    std::optional<std::vector<StoreAttendee>> attendees;
    std::optional<StoreAttendee> organizer;
    std::vector<Participant> participants;
    EventType type;
};

class ParticipantListTest : public ::testing::TestWithParam<ParticipantCase> {};

TEST_P(ParticipantListTest, ListsAttendeesThenAnUnlistedOrganizerAndFindsTheUsersAnswer) {
    const ParticipantCase& example = GetParam();
    store::EventDetails details;
    details.extras = std::make_shared<const store::EventExtras>(
        store::EventExtras{std::nullopt, std::nullopt, example.attendees, example.organizer});
    const store::StoreEvent event = eventWith(details);
    const EventModel model = StoreRecordMapping(berlinCalendar()).eventModel(event);
    EXPECT_EQ(model.participants, example.participants);
    EXPECT_EQ(model.type, example.type);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticipantListTest,
    ::testing::Values(
        ParticipantCase{"none", std::nullopt, std::nullopt, {}, EventType::event(EventStatus::unknown)},
        ParticipantCase{"userAmongAttendees",
                        std::vector{boss, me},
                        std::nullopt,
                        {{"Boss", EventStatus::maybe, false, false}, {"Me", EventStatus::accepted, false, true}},
                        EventType::event(EventStatus::accepted)},
        // The user organized it but is not an attendee: the answer stays unknown.
        ParticipantCase{"userOnlyOrganizer",
                        std::vector{boss},
                        me,
                        {{"Boss", EventStatus::maybe, false, false}, {"Me", EventStatus::accepted, true, true}},
                        EventType::event(EventStatus::unknown)},
        ParticipantCase{"organizerAlsoAttendee",
                        std::vector{me, boss},
                        boss,
                        {{"Me", EventStatus::accepted, false, true}, {"Boss", EventStatus::maybe, true, false}},
                        EventType::event(EventStatus::accepted)},
        ParticipantCase{"organizerOnly",
                        std::nullopt,
                        boss,
                        {{"Boss", EventStatus::maybe, true, false}},
                        EventType::event(EventStatus::unknown)},
        ParticipantCase{"namelessAttendee",
                        std::vector{nameless},
                        std::nullopt,
                        {{"ann@example.com", EventStatus::declined, false, false}},
                        EventType::event(EventStatus::unknown)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ParticipantNameTest, EveryMailtoIsTakenOutOfAnAddressUsedAsName) {
    const store::StoreEvent event = eventWith({});
    const auto nameOf = [&](const std::string& url) {
        return StoreRecordMapping::participant(StoreAttendee{url, std::nullopt, ParticipantStatus::unknown, false},
                                               event)
            .name;
    };
    EXPECT_EQ(nameOf("mailto:a@b.org"), Text("a@b.org"));
    EXPECT_EQ(nameOf("MAILTO:a@b.org"), Text("MAILTO:a@b.org")) << "case-sensitive";
    EXPECT_EQ(nameOf("urn:uuid:1"), Text("urn:uuid:1"));
}

TEST(ParticipantNameTest, MailtosAreTakenOutLeftToRightWithoutJoiningNewOnes) {
    const store::StoreEvent event = eventWith({});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mailto:a@b.org,mailto:c@d.org", "a@b.org,c@d.org"},
        {"mailto:mailto:a@b.org", "a@b.org"},
        {"mamailto:ilto:x", "mailto:x"},
        {"a@b.org mailto:", "a@b.org "},
        {"mailto:", ""},
    };
    for (const auto& [url, name] : cases) {
        EXPECT_EQ(
            StoreRecordMapping::participant(StoreAttendee{url, std::nullopt, ParticipantStatus::unknown, false}, event)
                .name.str(),
            name)
            << url;
    }
}

TEST(StatusMappingTest, TheStoresAnswersMapByTheTable) {
    const std::vector<std::pair<int, EventStatus>> table = {
        {0, EventStatus::unknown},  {1, EventStatus::pending}, {2, EventStatus::accepted},
        {3, EventStatus::declined}, {4, EventStatus::maybe},   {5, EventStatus::unknown},
        {6, EventStatus::unknown},  {7, EventStatus::unknown}, {42, EventStatus::unknown},
    };
    for (const auto& [number, status] : table) {
        EXPECT_EQ(eventStatus(static_cast<ParticipantStatus>(number)), status) << number;
    }
}

TEST(EventTypeTest, AnEventOfABirthdayCalendarIsABirthdayWhateverItsAttendees) {
    store::EventDetails details;
    details.extras = std::make_shared<const store::EventExtras>(
        store::EventExtras{std::nullopt, std::nullopt, std::vector{me}, std::nullopt});
    const store::StoreEvent event =
        eventWith(details, utc(2024, 4, 8, 8), utc(2024, 4, 8, 9), store::CalendarKind::birthdays);
    EXPECT_EQ(StoreRecordMapping::eventType(event), EventType::birthday());
}

struct AllDayCase {
    const char* name;
    TimePoint start; // Berlin is UTC+2 in April 2024
    TimePoint end;
    bool tagged;
    bool allDay;
    const char* zone = "Europe/Berlin";
};

class AllDayRuleTest : public ::testing::TestWithParam<AllDayCase> {};

TEST_P(AllDayRuleTest, SpansOfWholeDaysCountAsAllDay) {
    const AllDayCase& example = GetParam();
    store::EventDetails details;
    details.isAllDay = example.tagged;
    const StoreRecordMapping mapping(Calendar::make("gregorian", "en_US", TimeZone{example.zone}));
    // Timed events earlier in the day first, as the store orders them: the mapping remembers days.
    EXPECT_FALSE(mapping.isAllDay(eventWith({}, example.start - std::chrono::hours(2), example.end)));
    EXPECT_EQ(mapping.isAllDay(eventWith(details, example.start, example.end)), example.allDay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllDayRuleTest,
    ::testing::Values(
        AllDayCase{"tagged", utc(2024, 4, 8, 10), utc(2024, 4, 8, 11), true, true},
        AllDayCase{"mondayToWednesdayMidnight", utc(2024, 4, 7, 22), utc(2024, 4, 9, 22), false, true},
        AllDayCase{"mondayToTuesday2359", utc(2024, 4, 7, 22), utc(2024, 4, 9, 21, 59), false, true},
        AllDayCase{"oneDayMidnightToMidnight", utc(2024, 4, 7, 22), utc(2024, 4, 8, 22), false, false},
        AllDayCase{"sameDay0000To2359", utc(2024, 4, 7, 22), utc(2024, 4, 8, 21, 59), false, false},
        AllDayCase{"twoDaysNotFromMidnight", utc(2024, 4, 8, 8), utc(2024, 4, 10, 22), false, false},
        AllDayCase{"twoDaysNotToMidnight", utc(2024, 4, 7, 22), utc(2024, 4, 9, 10), false, false},
        // Midnight in UTC is 02:00 in Berlin: the rule reads the user's calendar.
        AllDayCase{"utcMidnights", utc(2024, 4, 8), utc(2024, 4, 10), false, false},
        // Sunday 31 March 2024 has 23 hours in Berlin.
        AllDayCase{"overTheSpringChange", utc(2024, 3, 30, 23), utc(2024, 4, 1, 22), false, true},
        // Havana turns 01:00 back to 00:00 on 3 November 2024: midnight comes twice.
        AllDayCase{"fromTheSecondMidnight", utc(2024, 11, 3, 5), utc(2024, 11, 5, 5), false, true, "America/Havana"},
        AllDayCase{"fromTheFirstMidnight", utc(2024, 11, 3, 4), utc(2024, 11, 5, 5), false, true, "America/Havana"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EventModelTest, CarriesTheRecordsFieldsAndItsCalendar) {
    store::EventDetails details;
    details.location = "Room 1";
    details.extras = std::make_shared<const store::EventExtras>(
        store::EventExtras{std::nullopt, Text("https://example.com/x"), std::nullopt, std::nullopt});
    details.timeZone = "America/New_York";
    details.hasRecurrenceRules = true;
    const EventModel model = StoreRecordMapping(berlinCalendar()).eventModel(eventWith(details));
    EXPECT_EQ(model.id, Text("work/team/item.ics"));
    EXPECT_EQ(model.start, utc(2024, 4, 8, 8));
    EXPECT_EQ(model.end, utc(2024, 4, 8, 9));
    EXPECT_EQ(model.location, std::optional<Text>("Room 1"));
    EXPECT_EQ(model.notes, std::nullopt);
    EXPECT_EQ(model.url, Url::parse("https://example.com/x"));
    EXPECT_EQ(model.timeZone, std::optional(TimeZone{"America/New_York"}));
    EXPECT_TRUE(model.hasRecurrenceRules);
    EXPECT_EQ(model.calendar, (CalendarModel{"work/team", "work", "Team", Color::rgba(0.2, 0.4, 0.8)}));
}

TEST(EventModelTest, ASubscribedCalendarsItemsHaveNoTimeZone) {
    store::EventDetails details;
    details.timeZone = "America/New_York";
    const store::StoreEvent event =
        eventWith(details, utc(2024, 4, 8, 8), utc(2024, 4, 8, 9), store::CalendarKind::subscription);
    EXPECT_EQ(StoreRecordMapping(berlinCalendar()).eventModel(event).timeZone, std::nullopt);

    store::StoreReminder reminder;
    reminder.itemIdentifier = "news/todo.ics";
    reminder.due = {2024, 4, 8, 10, 0, 0, "America/New_York"};
    reminder.dueTime = utc(2024, 4, 8, 14);
    reminder.calendar = calendarOf(store::CalendarKind::subscription);
    reminder.timeZone = "America/New_York";
    const auto model = StoreRecordMapping(berlinCalendar()).reminderModel(reminder);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->timeZone, std::nullopt);
}

struct ReminderCase {
    const char* name;
    store::DueDate due;
    TimePoint dueTime; // what the store resolved
    TimePoint start;
    TimePoint end;
    bool allDay;
};

class ReminderMappingTest : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(ReminderMappingTest, RunsFromItsDueDateToTheEndOfThatDay) {
    const ReminderCase& example = GetParam();
    store::StoreReminder reminder;
    reminder.itemIdentifier = "work/team/todo.ics";
    reminder.due = example.due;
    reminder.dueTime = example.dueTime;
    reminder.title = "Taxes";
    reminder.calendar = calendarOf(store::CalendarKind::ordinary);
    reminder.timeZone = example.due.timeZone;
    const auto model = StoreRecordMapping(berlinCalendar()).reminderModel(reminder);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->start, example.start);
    EXPECT_EQ(model->end, example.end);
    EXPECT_EQ(model->isAllDay, example.allDay);
    EXPECT_EQ(model->type, EventType::reminder());
    EXPECT_TRUE(model->participants.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderMappingTest,
    ::testing::Values(ReminderCase{"dateOnly",
                                   {2024, 3, 5, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                   utc(2024, 3, 4, 23),
                                   utc(2024, 3, 4, 23),
                                   utc(2024, 3, 5, 22, 59) + std::chrono::seconds(59),
                                   true},
                      ReminderCase{"floatingTime",
                                   {2024, 3, 5, 14, 30, 0, std::nullopt},
                                   utc(2024, 3, 5, 13, 30),
                                   utc(2024, 3, 5, 13, 30),
                                   utc(2024, 3, 5, 22, 59) + std::chrono::seconds(59),
                                   false},
                      // A time in its own zone keeps its instant; its day is read in the user's calendar.
                      ReminderCase{"ownZone",
                                   {2024, 3, 5, 20, 0, 0, "America/New_York"},
                                   utc(2024, 3, 6, 1),
                                   utc(2024, 3, 6, 1),
                                   utc(2024, 3, 6, 22, 59) + std::chrono::seconds(59),
                                   false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vantor::testing
