#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/calendar/EventModels.h"
#include "core/calendar/StoreRecordMapping.h"
#include "tests/calendar/ServiceFixture.h"
#include "tests/support/CaseName.h"

namespace vantor::testing {
namespace {

std::string calendarFile(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Tests//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// Repeats with a removed and a moved occurrence, all-day and timed midnight-to-midnight
// repeats across the clock changes, zones of their own and floating times, in two calendars.
void writeRepeats(const TemporaryFolder& folder) {
    folder.write("calendars/work/team/addresses", "me@example.com\n");
    folder.write(
        "calendars/work/team/standup.ics",
        calendarFile("BEGIN:VEVENT\r\nUID:standup\r\nDTSTAMP:20240101T000000Z\r\n"
                     "DTSTART;TZID=Europe/Berlin:20240304T100000\r\nDTEND;TZID=Europe/Berlin:20240304T103000\r\n"
                     "RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20240429T080000Z\r\n"
                     "EXDATE;TZID=Europe/Berlin:20240401T100000\r\nSUMMARY:Stand-up\r\n"
                     "ORGANIZER;CN=Boss:mailto:boss@example.com\r\n"
                     "ATTENDEE;CN=Me;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\nEND:VEVENT\r\n"
                     "BEGIN:VEVENT\r\nUID:standup\r\nDTSTAMP:20240101T000000Z\r\n"
                     "RECURRENCE-ID;TZID=Europe/Berlin:20240415T100000\r\n"
                     "DTSTART;TZID=Europe/Berlin:20240416T143000\r\nDTEND;TZID=Europe/Berlin:20240416T150000\r\n"
                     "SUMMARY:Stand-up (moved)\r\nATTENDEE;CN=Me;PARTSTAT=DECLINED:mailto:me@example.com\r\n"
                     "END:VEVENT\r\n"));
    folder.write(
        "calendars/work/team/retreat.ics",
        calendarFile("BEGIN:VEVENT\r\nUID:retreat\r\nDTSTAMP:20240101T000000Z\r\n"
                     "DTSTART;TZID=Europe/Berlin:20240325T000000\r\nDTEND;TZID=Europe/Berlin:20240327T000000\r\n"
                     "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Retreat\r\nEND:VEVENT\r\n"));
    folder.write("calendars/work/team/new-york.ics",
                 calendarFile("BEGIN:VEVENT\r\nUID:new-york\r\nDTSTAMP:20240101T000000Z\r\n"
                              "DTSTART;TZID=America/New_York:20240308T180000\r\n"
                              "DTEND;TZID=America/New_York:20240308T190000\r\n"
                              "RRULE:FREQ=DAILY;COUNT=40\r\nSUMMARY:Call New York\r\nEND:VEVENT\r\n"));
    folder.write("calendars/work/team/floating.ics",
                 calendarFile("BEGIN:VEVENT\r\nUID:floating\r\nDTSTAMP:20240101T000000Z\r\n"
                              "DTSTART:20240330T000000\r\nDTEND:20240331T000000\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                              "SUMMARY:Floating\r\nEND:VEVENT\r\n"));
    folder.write(
        "calendars/home/days/holiday.ics",
        calendarFile("BEGIN:VEVENT\r\nUID:holiday\r\nDTSTAMP:20240101T000000Z\r\n"
                     "DTSTART;VALUE=DATE:20240301\r\nDTEND;VALUE=DATE:20240302\r\nRRULE:FREQ=WEEKLY;COUNT=9\r\n"
                     "SUMMARY:Free day\r\nEND:VEVENT\r\n"));
    folder.write(
        "calendars/home/days/once.ics",
        calendarFile("BEGIN:VEVENT\r\nUID:once\r\nDTSTAMP:20240101T000000Z\r\n"
                     "DTSTART;VALUE=DATE:20240331\r\nDTEND;VALUE=DATE:20240402\r\nSUMMARY:Easter\r\nEND:VEVENT\r\n"));
}

// What converting every occurrence on its own gives.
std::vector<EventModel> eachOnItsOwn(const std::vector<store::StoreEvent>& events, const Calendar& calendar) {
    const StoreRecordMapping mapping(calendar);
    std::vector<EventModel> models;
    for (const store::StoreEvent& event : events) {
        models.push_back(mapping.eventModel(event));
    }
    return models;
}

struct ZoneCase {
    const char* name;
    const char* zone;
};

class EventModelsInZoneTest : public ::testing::TestWithParam<ZoneCase> {};

// Converting each VEVENT once and copying it to its occurrences gives exactly what converting
// every occurrence on its own gives, in the user's zone of each case.
TEST_P(EventModelsInZoneTest, EqualTheConversionOfEachOccurrence) {
    TemporaryFolder folder;
    writeRepeats(folder);
    ServiceFixture fixture(folder.path() / "calendars");
    const Calendar calendar = Calendar::make("gregorian", "en_US", TimeZone{GetParam().zone});
    std::vector<store::StoreEvent> events = fixture.store().events(utc(2024, 2, 25), utc(2024, 5, 6));
    ASSERT_GT(events.size(), 60U);

    const std::vector<EventModel> expected = eachOnItsOwn(events, calendar);
    const auto allDay = static_cast<std::size_t>(
        std::count_if(expected.begin(), expected.end(), [](const EventModel& model) { return model.isAllDay; }));
    EXPECT_GT(allDay, 0U) << "the fixture must hold all-day occurrences";
    EXPECT_LT(allDay, events.size());
    EXPECT_EQ(eventModels(std::move(events), calendar), expected);
}

INSTANTIATE_TEST_SUITE_P(Zones, EventModelsInZoneTest,
                         ::testing::Values(ZoneCase{"Berlin", "Europe/Berlin"}, ZoneCase{"NewYork", "America/New_York"},
                                           ZoneCase{"Tokyo", "Asia/Tokyo"}),
                         test::CaseName());

// Hundreds of occurrences copy the value of their series' first one, and single events among
// them are converted on their own: each keeps its place, its own times and its own all-day
// reading.
TEST(EventModelsTest, ManyOccurrencesKeepTheirOrderAndTheirOwnTimes) {
    TemporaryFolder folder;
    folder.write(
        "calendars/home/days/daily.ics",
        calendarFile("BEGIN:VEVENT\r\nUID:daily\r\nDTSTAMP:20240101T000000Z\r\n"
                     "DTSTART;TZID=Europe/Berlin:20240101T090000\r\nDTEND;TZID=Europe/Berlin:20240101T100000\r\n"
                     "RRULE:FREQ=DAILY;COUNT=700\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n"));
    folder.write(
        "calendars/home/days/nights.ics",
        calendarFile("BEGIN:VEVENT\r\nUID:nights\r\nDTSTAMP:20240101T000000Z\r\n"
                     "DTSTART;TZID=Europe/Berlin:20240101T000000\r\nDTEND;TZID=Europe/Berlin:20240103T000000\r\n"
                     "RRULE:FREQ=DAILY;INTERVAL=3;COUNT=240\r\nSUMMARY:Nights\r\nEND:VEVENT\r\n"));
    for (const std::string date : {"20240214", "20240331", "20241027", "20250601", "20251224"}) {
        folder.write("calendars/home/days/once-" + date + ".ics",
                     calendarFile("BEGIN:VEVENT\r\nUID:once-" + date +
                                  "\r\nDTSTAMP:20240101T000000Z\r\n"
                                  "DTSTART;TZID=Europe/Berlin:" +
                                  date +
                                  "T000000\r\n"
                                  "DTEND;TZID=Europe/Berlin:" +
                                  date + "T230000\r\nSUMMARY:Once\r\nEND:VEVENT\r\n"));
    }
    ServiceFixture fixture(folder.path() / "calendars");
    const Calendar calendar = berlinCalendar();
    std::vector<store::StoreEvent> events = fixture.store().events(utc(2023, 12, 1), utc(2026, 1, 1));
    ASSERT_EQ(events.size(), 945U);

    const std::vector<EventModel> expected = eachOnItsOwn(events, calendar);
    EXPECT_EQ(eventModels(std::move(events), calendar), expected);
}

// Hundreds of VEVENTs in several calendars, single ones among repeating ones, each with the
// same title in every calendar: each occurrence gets its own VEVENT's value and its own
// calendar.
TEST(EventModelsTest, ManyEventsInSeveralCalendarsKeepTheirOwnValues) {
    TemporaryFolder folder;
    for (const std::string calendar : {"work", "home", "club"}) {
        for (int day = 1; day <= 28; ++day) {
            const std::string date = "202403" + std::string(day < 10 ? "0" : "") + std::to_string(day);
            for (int hour = 8; hour < 18; hour += 2) {
                const std::string uid = calendar + "-" + date + "-" + std::to_string(hour);
                const std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + "0000";
                folder.write("calendars/" + calendar + "/days/" + uid + ".ics",
                             calendarFile("BEGIN:VEVENT\r\nUID:" + uid +
                                          "\r\nDTSTAMP:20240101T000000Z\r\n"
                                          "DTSTART;TZID=Europe/Berlin:" +
                                          date + "T" + time +
                                          "\r\n"
                                          "DURATION:PT1H\r\nSUMMARY:Meeting " +
                                          std::to_string(hour) +
                                          "\r\n"
                                          "END:VEVENT\r\n"));
            }
        }
        folder.write("calendars/" + calendar + "/days/daily.ics",
                     calendarFile("BEGIN:VEVENT\r\nUID:daily\r\nDTSTAMP:20240101T000000Z\r\n"
                                  "DTSTART;TZID=Europe/Berlin:20240301T073000\r\nDURATION:PT30M\r\n"
                                  "RRULE:FREQ=DAILY\r\nSUMMARY:Meeting 8\r\nEND:VEVENT\r\n"));
    }
    ServiceFixture fixture(folder.path() / "calendars");
    const Calendar calendar = berlinCalendar();
    std::vector<store::StoreEvent> events = fixture.store().events(utc(2024, 3, 1), utc(2024, 3, 29));
    ASSERT_EQ(events.size(), 3U * (28 * 5 + 28));

    const std::vector<EventModel> expected = eachOnItsOwn(events, calendar);
    EXPECT_EQ(eventModels(std::move(events), calendar), expected);
}

// The same file, word for word, in three calendars: in Berlin, in Tokyo and in a subscribed
// calendar, whose items have no zone. Each occurrence takes the value of its own calendar's
// copy, never that of the same VEVENT read from another calendar.
TEST(EventModelsTest, TheSameSeriesInSeveralCalendarsKeepsEachCalendarsValue) {
    TemporaryFolder folder;
    const auto weekly = [](const std::string& zone) {
        return calendarFile("BEGIN:VEVENT\r\nUID:weekly\r\nDTSTAMP:20240101T000000Z\r\n"
                            "DTSTART;TZID=" +
                            zone + ":20240304T090000\r\nDTEND;TZID=" + zone +
                            ":20240304T100000\r\n"
                            "RRULE:FREQ=WEEKLY;COUNT=8\r\nSUMMARY:Weekly\r\n"
                            "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\r\nEND:VEVENT\r\n");
    };
    folder.write("calendars/work/berlin/weekly.ics", weekly("Europe/Berlin"));
    folder.write("calendars/work/berlin/addresses", "me@example.com\n");
    folder.write("calendars/work/tokyo/weekly.ics", weekly("Asia/Tokyo"));
    folder.write("calendars/feeds/berlin/weekly.ics", weekly("Europe/Berlin"));
    folder.write("calendars/feeds/berlin/kind", "subscription\n");
    ServiceFixture fixture(folder.path() / "calendars");
    const Calendar calendar = berlinCalendar();
    std::vector<store::StoreEvent> events = fixture.store().events(utc(2024, 3, 1), utc(2024, 5, 1));
    ASSERT_EQ(events.size(), 3U * 8);

    const std::vector<EventModel> expected = eachOnItsOwn(events, calendar);
    const auto inCalendar = [&](const char* identifier, const std::optional<TimeZone>& zone, EventType type) {
        return std::count_if(expected.begin(), expected.end(), [&](const EventModel& model) {
            return model.calendar.id == Text(identifier) && model.timeZone == zone && model.type == type;
        });
    };
    EXPECT_EQ(inCalendar("work/berlin", TimeZone{"Europe/Berlin"}, EventType::event(EventStatus::accepted)), 8);
    EXPECT_EQ(inCalendar("work/tokyo", TimeZone{"Asia/Tokyo"}, EventType::event(EventStatus::unknown)), 8);
    EXPECT_EQ(inCalendar("feeds/berlin", std::nullopt, EventType::event(EventStatus::unknown)), 8);
    EXPECT_EQ(eventModels(std::move(events), calendar), expected);
}

TEST(EventModelsTest, NoOccurrencesGiveNoModels) { EXPECT_TRUE(eventModels({}, berlinCalendar()).empty()); }

} // namespace
} // namespace vantor::testing
