#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> identifiersOf(const std::vector<StoreCalendar>& calendars) {
    std::vector<std::string> ids;
    for (const auto& calendar : calendars) {
        ids.emplace_back(calendar.identifier.str());
    }
    return ids;
}

const StoreCalendar& calendarNamed(const std::vector<StoreCalendar>& calendars, const std::string& id) {
    return *std::find_if(calendars.begin(), calendars.end(), [&](const auto& c) { return c.identifier == id; });
}

struct Seen {
    std::string title;
    TimePoint start;
    TimePoint end;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
        return out << s.title << " " << s.start.time_since_epoch().count() << "-" << s.end.time_since_epoch().count();
    }
};

std::vector<Seen> seen(const std::vector<StoreEvent>& events) {
    std::vector<Seen> result;
    for (const auto& event : events) {
        result.push_back({std::string(event.title().str()), event.start(), event.end()});
    }
    return result;
}

const StoreEvent& eventTitled(const std::vector<StoreEvent>& events, const std::string& title) {
    const auto found =
        std::find_if(events.begin(), events.end(), [&](const StoreEvent& e) { return e.title() == title; });
    if (found == events.end()) {
        throw std::runtime_error("no event " + title);
    }
    return *found;
}

TEST(EventStoreReadTest, ListsEventCalendarsAndReminderListsWithTheirMetadata) {
    StoreFixture fixture;
    const auto events = fixture.store().calendars(EntityType::event);
    EXPECT_THAT(identifiersOf(events), ElementsAre("empty", "holidays", "home/birthdays", "home/mixed", "work/team"));
    EXPECT_THAT(identifiersOf(fixture.store().calendars(EntityType::reminder)), ElementsAre("home/mixed"));

    const StoreCalendar& team = calendarNamed(events, "work/team");
    EXPECT_EQ(team.title, "Team");
    EXPECT_EQ(team.sourceTitle, "work");
    EXPECT_EQ(team.color, Color::rgba(0x33 / 255.0, 0x66 / 255.0, 0xCC / 255.0));
    EXPECT_EQ(team.kind, CalendarKind::ordinary);
    EXPECT_THAT(team.addresses, ElementsAre("mailto:me@example.com", "ME@Example.org"));

    const StoreCalendar& holidays = calendarNamed(events, "holidays");
    EXPECT_EQ(holidays.title, "Public holidays");
    EXPECT_EQ(holidays.sourceTitle, fixture.root().filename().string()) << "a top-level calendar's account is the root";
    EXPECT_TRUE(holidays.isSubscribed());
    EXPECT_EQ(calendarNamed(events, "home/birthdays").kind, CalendarKind::birthdays);
    EXPECT_EQ(calendarNamed(events, "home/birthdays").title, "birthdays") << "no displayname: the folder's name";
}

TEST(EventStoreReadTest, AMalformedColorFallsBackToAColourThatIsTheSameOnEveryRun) {
    StoreFixture fixture;
    const Color first = calendarNamed(fixture.store().calendars(EntityType::event), "empty").color;
    fixture.remake([](EventStore::Options&) {});
    const auto calendars = fixture.store().calendars(EntityType::event);
    EXPECT_EQ(calendarNamed(calendars, "empty").color, first);
    EXPECT_NE(first, calendarNamed(calendars, "holidays").color);
    EXPECT_THAT(fixture.warnings(), ::testing::Contains(HasSubstr("malformed color \"#12345\"")));
}

TEST(EventStoreReadTest, ExpandsEveryOccurrenceOfTheWindowInOrder) {
    StoreFixture fixture;
    const auto events = fixture.store().events(windowStart(), windowEnd());
    EXPECT_THAT(seen(events),
                ElementsAre(Seen{"Stand-up", utc(2024, 3, 25, 9), utc(2024, 3, 25, 9, 30)},
                            Seen{"Design review", utc(2024, 3, 27, 13), utc(2024, 3, 27, 14)},
                            Seen{"Easter holidays", utc(2024, 3, 28, 23), utc(2024, 4, 1, 22)},
                            Seen{"Dinner without an end", utc(2024, 4, 5, 17), utc(2024, 4, 5, 17)},
                            Seen{"Breakfast wherever you are", utc(2024, 4, 8, 6), utc(2024, 4, 8, 7, 30)},
                            Seen{"Stand-up", utc(2024, 4, 8, 8), utc(2024, 4, 8, 8, 30)},
                            Seen{"Ada's birthday", utc(2024, 4, 9, 22), utc(2024, 4, 10, 22)},
                            Seen{"Stand-up (moved)", utc(2024, 4, 16, 12, 30), utc(2024, 4, 16, 13)},
                            Seen{"Morning run", utc(2024, 4, 20, 6), utc(2024, 4, 20, 6, 45)},
                            Seen{"Morning run", utc(2024, 4, 21, 6), utc(2024, 4, 21, 6, 45)},
                            Seen{"Stand-up", utc(2024, 4, 22, 8), utc(2024, 4, 22, 8, 30)},
                            Seen{"Morning run", utc(2024, 4, 23, 6), utc(2024, 4, 23, 6, 45)},
                            Seen{"Morning run", utc(2024, 4, 24, 6), utc(2024, 4, 24, 6, 45)},
                            Seen{"Stand-up", utc(2024, 4, 29, 8), utc(2024, 4, 29, 8, 30)},
                            Seen{"Morning run", utc(2024, 5, 1, 6), utc(2024, 5, 1, 6, 45)}));
}

TEST(EventStoreReadTest, OccurrencesOfARepeatingEventShareTheIdentifierAndNameTheirOriginalStart) {
    StoreFixture fixture;
    const auto events = fixture.store().events(windowStart(), windowEnd(), std::vector<std::string>{"work/team"});
    const StoreEvent& moved = eventTitled(events, "Stand-up (moved)");
    EXPECT_EQ(moved.itemIdentifier(), "work/team/weekly.ics");
    EXPECT_EQ(moved.occurrenceStart(), utc(2024, 4, 15, 8)) << "the RECURRENCE-ID, not the moved start";
    EXPECT_TRUE(moved.hasRecurrenceRules());
    const StoreEvent& first = events.front();
    EXPECT_EQ(first.itemIdentifier(), "work/team/weekly.ics");
    EXPECT_EQ(first.occurrenceStart(), first.start());
    EXPECT_EQ(first.timeZone(), "Europe/Berlin");
    EXPECT_EQ(first.location(), "Room 1");
    EXPECT_EQ(first.notes(), "Daily, but weekly.");
}

TEST(EventStoreReadTest, EventsOfOneZoneInDifferentFilesShareItsName) {
    StoreFixture fixture;
    std::set<std::string> files;
    std::set<const char*> nameBytes;
    for (const StoreEvent& event : fixture.store().events(windowStart(), windowEnd())) {
        if (event.timeZone() == Text("Europe/Berlin")) {
            files.emplace(event.itemIdentifier().str());
            nameBytes.insert(event.timeZone()->str().data());
        }
    }
    ASSERT_GE(files.size(), 2U) << "the fixture has several files in Berlin time";
    EXPECT_EQ(nameBytes.size(), 1U) << "one zone name, not a copy for each event";
}

TEST(EventStoreReadTest, ReadsAttendeesOrganizerAndTheCurrentUser) {
    StoreFixture fixture;
    const auto events = fixture.store().events(windowStart(), windowEnd());
    const StoreEvent& review = eventTitled(events, "Design review");
    ASSERT_TRUE(review.attendees().has_value());
    EXPECT_THAT(*review.attendees(),
                ElementsAre(StoreAttendee{"mailto:ann@example.com", std::nullopt, ParticipantStatus::accepted, false},
                            StoreAttendee{"mailto:ME@example.org", std::nullopt, ParticipantStatus::pending, true},
                            StoreAttendee{"mailto:bob@example.com", "Bob", ParticipantStatus::delegated, false},
                            StoreAttendee{"mailto:cy@example.com", "Cy", ParticipantStatus::tentative, false}));
    EXPECT_EQ(review.organizer(), (StoreAttendee{"mailto:ann@example.com", "Ann", ParticipantStatus::unknown, false}));
    EXPECT_EQ(review.url(), "https://example.com/review");
    EXPECT_EQ(review.timeZone(), std::nullopt) << "a time in UTC form is an instant, not the item's zone";

    const StoreEvent& dinner = eventTitled(events, "Dinner without an end");
    EXPECT_FALSE(dinner.attendees().has_value()) << "no ATTENDEE: no list at all";
    EXPECT_FALSE(dinner.organizer().has_value());
    EXPECT_FALSE(dinner.location().has_value());
}

std::string placedEvent(const std::string& uid, const std::string& place, const std::string& attendee) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\nSUMMARY:" + uid +
           "\r\nLOCATION:" + place + "\r\nATTENDEE;CN=" + attendee + ":mailto:" + attendee +
           "@example.com\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Files loaded together share one text for a place or an attendee they have in common; texts
// that differ in their bytes alone (composed and decomposed accents) stay as written.
TEST(EventStoreReadTest, FilesShareEqualPlacesAndAttendeesAndKeepTheirBytes) {
    StoreFixture fixture;
    const std::string composed = "Caf\xC3\xA9";    // é as one code point
    const std::string decomposed = "Cafe\xCC\x81"; // e and a combining accent
    fixture.write("home/mixed/a.ics", placedEvent("a", composed, "ann"));
    fixture.write("home/mixed/b.ics", placedEvent("b", composed, "ann"));
    fixture.write("home/mixed/c.ics", placedEvent("c", decomposed, "ann"));
    fixture.remake([](EventStore::Options&) {});

    const auto events = fixture.store().events(windowStart(), windowEnd(), std::vector<std::string>{"home/mixed"});
    const StoreEvent& a = eventTitled(events, "a");
    const StoreEvent& b = eventTitled(events, "b");
    const StoreEvent& c = eventTitled(events, "c");
    ASSERT_TRUE(a.location() && b.location() && c.location());
    EXPECT_EQ(a.location()->str(), composed);
    EXPECT_EQ(c.location()->str(), decomposed) << "the bytes as written";
    EXPECT_EQ(a.location()->str().data(), b.location()->str().data()) << "one text for both";
    EXPECT_NE(a.location()->str().data(), c.location()->str().data());
    ASSERT_TRUE(a.attendees() && b.attendees());
    EXPECT_EQ(a.attendees()->front().url.str().data(), b.attendees()->front().url.str().data());
    EXPECT_EQ(a.attendees()->front(),
              (StoreAttendee{"mailto:ann@example.com", "ann", ParticipantStatus::pending, false}));
}

TEST(EventStoreReadTest, AllDayFloatingAndBirthdayEvents) {
    StoreFixture fixture;
    const auto events = fixture.store().events(windowStart(), windowEnd());
    const StoreEvent& easter = eventTitled(events, "Easter holidays");
    EXPECT_TRUE(easter.isAllDay());
    EXPECT_FALSE(easter.timeZone().has_value());
    EXPECT_TRUE(easter.calendar().isSubscribed());
    EXPECT_FALSE(eventTitled(events, "Breakfast wherever you are").timeZone().has_value());
    EXPECT_TRUE(eventTitled(events, "Ada's birthday").isBirthday());
    EXPECT_FALSE(eventTitled(events, "Easter holidays").isBirthday());
}

TEST(EventStoreReadTest, FloatingTimesAndDatesFollowTheUsersZone) {
    StoreFixture fixture;
    fixture.zone = "America/New_York";
    const auto events = fixture.store().events(windowStart(), windowEnd());
    EXPECT_EQ(eventTitled(events, "Breakfast wherever you are").start(), utc(2024, 4, 8, 12));
    EXPECT_EQ(eventTitled(events, "Ada's birthday").start(), utc(2024, 4, 10, 4));
    EXPECT_EQ(eventTitled(events, "Design review").start(), utc(2024, 3, 27, 13)) << "UTC stays UTC";
}

TEST(EventStoreReadTest, OverlapAtTheWindowEdges) {
    StoreFixture fixture;
    const auto titles = [&](TimePoint from, TimePoint to) {
        std::vector<std::string> result;
        for (const auto& e : fixture.store().events(from, to)) {
            result.emplace_back(e.title().str());
        }
        return result;
    };
    // The window ends where the review starts: nothing; it starts where the review ends: nothing.
    EXPECT_THAT(titles(utc(2024, 3, 27, 12), utc(2024, 3, 27, 13)), ElementsAre());
    EXPECT_THAT(titles(utc(2024, 3, 27, 14), utc(2024, 3, 27, 15)), ElementsAre());
    // A long event reaches into a window that starts after it began, across cached buckets.
    EXPECT_THAT(titles(utc(2024, 3, 31, 0), utc(2024, 3, 31, 1)), ElementsAre("Easter holidays"));
    // An event of no length is found by a window that starts at it.
    EXPECT_THAT(titles(utc(2024, 4, 5, 17), utc(2024, 4, 5, 18)), ElementsAre("Dinner without an end"));
    EXPECT_THAT(titles(utc(2024, 4, 5, 18), utc(2024, 4, 5, 17)), ElementsAre()) << "an inverted window";
}

// The titles and starts of the 42 days from the first of the month `index` months after
// January 2023.
std::vector<std::pair<std::string, TimePoint>> monthShown(StoreFixture& fixture, int index) {
    const TimePoint from = utc(2023 + index / 12, static_cast<unsigned>(index % 12) + 1, 1);
    const TimePoint to = from + std::chrono::hours(24 * 42);
    std::vector<std::pair<std::string, TimePoint>> result;
    for (const auto& e : fixture.store().events(from, to)) {
        result.emplace_back(e.title().str(), e.start());
    }
    return result;
}

// More months than the store keeps expanded.
constexpr int browsedMonths = 40;

// Looking at more months than the store keeps expanded, then back again, gives every month
// what a store that looks at it first gives.
TEST(EventStoreReadTest, BrowsingPastTheCachedMonthsKeepsEveryMonthRight) {
    StoreFixture browsing;
    std::vector<std::vector<std::pair<std::string, TimePoint>>> seen;
    for (int index = 0; index < browsedMonths; ++index) {
        seen.push_back(monthShown(browsing, index));
    }
    for (int index = browsedMonths - 1; index >= 0; --index) {
        StoreFixture fresh;
        EXPECT_EQ(monthShown(browsing, index), monthShown(fresh, index)) << "month " << index;
        EXPECT_EQ(seen[static_cast<std::size_t>(index)], monthShown(fresh, index)) << "month " << index;
    }
}

// A write drops the merged months but not the other files' expansions: browsing back past
// the cached months after it still gives every month what a new store gives.
TEST(EventStoreReadTest, BrowsingBackAfterAWriteKeepsEveryMonthRight) {
    const auto write = [](StoreFixture& fixture) {
        fixture.store().setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 8, 8), ParticipantStatus::accepted);
    };
    StoreFixture browsing;
    for (int index = 0; index < browsedMonths; ++index) {
        monthShown(browsing, index);
    }
    write(browsing);
    for (int index = browsedMonths - 1; index >= 0; --index) {
        StoreFixture fresh;
        write(fresh);
        EXPECT_EQ(monthShown(browsing, index), monthShown(fresh, index)) << "month " << index;
    }
}

TEST(EventStoreReadTest, CalendarIdentifiersChooseTheCalendars) {
    StoreFixture fixture;
    EXPECT_TRUE(fixture.store().events(windowStart(), windowEnd(), std::vector<std::string>{}).empty());
    EXPECT_TRUE(fixture.store().events(windowStart(), windowEnd(), std::vector<std::string>{"nope"}).empty());
    const auto birthdays = fixture.store().events(windowStart(), windowEnd(),
                                                  std::vector<std::string>{"home/birthdays", "home/birthdays"});
    ASSERT_EQ(birthdays.size(), 1U);
    EXPECT_EQ(birthdays[0].calendar().identifier, "home/birthdays");
}

TEST(EventStoreReadTest, AMalformedFileIsSkippedWithAWarningAndTheRestLoads) {
    StoreFixture fixture;
    const auto events = fixture.store().events(windowStart(), windowEnd(), std::vector<std::string>{"work/team"});
    EXPECT_EQ(events.size(), 6U);
    const auto warnings = fixture.warnings();
    EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("work/team/broken.ics: no VCALENDAR object")));
    EXPECT_THAT(warnings, ::testing::Contains(HasSubstr("without a readable DTSTART in work/team/no-start.ics")));
    EXPECT_FALSE(fixture.store().item("work/team/broken.ics").has_value());
}

TEST(EventStoreReadTest, IncompleteRemindersDueInTheWindow) {
    StoreFixture fixture;
    const auto reminders = fixture.store().incompleteReminders(windowStart(), windowEnd());
    ASSERT_EQ(reminders.size(), 2U);
    const StoreReminder& call = reminders[0];
    EXPECT_EQ(call.title, "Call the New York office");
    EXPECT_EQ(call.itemIdentifier, "home/mixed/call-new-york.ics");
    EXPECT_EQ(call.dueTime, utc(2024, 4, 10, 13));
    EXPECT_EQ(call.due, (DueDate{2024, 4, 10, 9, 0, 0, "America/New_York"}));
    EXPECT_EQ(call.timeZone, "America/New_York");
    EXPECT_EQ(call.calendar->identifier, "home/mixed");
    const StoreReminder& taxes = reminders[1];
    EXPECT_EQ(taxes.due, (DueDate{2024, 4, 15, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(taxes.dueTime, utc(2024, 4, 14, 22));
    EXPECT_TRUE(
        fixture.store().incompleteReminders(windowStart(), windowEnd(), std::vector<std::string>{"work/team"}).empty());
}

TEST(EventStoreReadTest, ADueDateIsReadAgainInTheUsersNewZone) {
    StoreFixture fixture;
    const auto dueOfTaxes = [&] {
        const auto reminders = fixture.store().incompleteReminders(windowStart(), windowEnd());
        return reminders.at(1).dueTime;
    };
    EXPECT_EQ(dueOfTaxes(), utc(2024, 4, 14, 22));
    fixture.zone = "America/New_York";
    EXPECT_EQ(dueOfTaxes(), utc(2024, 4, 15, 4));
}

TEST(EventStoreReadTest, ItemsAreFoundByIdentifierOnly) {
    StoreFixture fixture;
    EXPECT_EQ(fixture.store().item("work/team/weekly.ics"), EventStore::ItemKind::event);
    EXPECT_EQ(fixture.store().item("home/mixed/taxes.ics"), EventStore::ItemKind::reminder);
    EXPECT_FALSE(fixture.store().item("home/mixed/../mixed/taxes.ics").has_value());
    EXPECT_FALSE(fixture.store().item("work/team/nothing.ics").has_value());
}

} // namespace
} // namespace vantor::store::testing
