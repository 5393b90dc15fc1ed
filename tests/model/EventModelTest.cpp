#include <gtest/gtest.h>

#include <unordered_set>

#include "core/model/EventModel.h"
#include "core/model/UnexpectedError.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

const CalendarModel work{"work", "Company", "Work", Color::rgba(0.2, 0.4, 0.8)};

EventModel meeting() {
    return EventModel{
        .id = "event-1",
        .start = TimePoint(1'772'442'000'000ms),
        .end = TimePoint(1'772'445'600'000ms),
        .title = "Planning",
        .location = Text("Room 1"),
        .notes = std::nullopt,
        .url = Url::parse("https://example.com/j/1"),
        .isAllDay = false,
        .type = EventType::event(EventStatus::accepted),
        .calendar = work,
        .participants = {Participant{"Ana", EventStatus::accepted, true, false},
                         Participant{"Bo", EventStatus::accepted, false, true}},
        .timeZone = TimeZone{"Europe/Berlin"},
        .hasRecurrenceRules = false,
    };
}

struct Change {
    const char* name;
    void (*apply)(EventModel&);
};

TEST(EventModel, AnySingleFieldChangeMakesItUnequal) {
    const std::vector<Change> changes{
        {"id", [](EventModel& e) { e.id = "event-2"; }},
        {"start by a millisecond", [](EventModel& e) { e.start += 1ms; }},
        {"end", [](EventModel& e) { e.end += 1s; }},
        {"title", [](EventModel& e) { e.title = "planning"; }},
        {"location absent instead of present", [](EventModel& e) { e.location.reset(); }},
        {"location empty instead of present", [](EventModel& e) { e.location = Text(""); }},
        {"notes present instead of absent", [](EventModel& e) { e.notes = Text(""); }},
        {"url", [](EventModel& e) { e.url = Url::parse("https://example.com/j/2"); }},
        {"url absent", [](EventModel& e) { e.url.reset(); }},
        {"all day", [](EventModel& e) { e.isAllDay = true; }},
        {"type", [](EventModel& e) { e.type = EventType::event(EventStatus::maybe); }},
        {"calendar colour", [](EventModel& e) { e.calendar.color = Color::rgba(0.2, 0.4, 0.8, 0.5); }},
        {"calendar account", [](EventModel& e) { e.calendar.account = "Home"; }},
        {"a participant's current-user flag", [](EventModel& e) { e.participants[1].isCurrentUser = false; }},
        {"a participant's organizer flag", [](EventModel& e) { e.participants[0].isOrganizer = false; }},
        {"participant order", [](EventModel& e) { std::swap(e.participants[0], e.participants[1]); }},
        {"one participant fewer", [](EventModel& e) { e.participants.pop_back(); }},
        {"time zone absent", [](EventModel& e) { e.timeZone.reset(); }},
        {"time zone", [](EventModel& e) { e.timeZone = TimeZone{"Europe/Paris"}; }},
        {"recurrence", [](EventModel& e) { e.hasRecurrenceRules = true; }},
    };
    const EventModel original = meeting();
    EXPECT_EQ(original, meeting());
    for (const Change& change : changes) {
        EventModel changed = meeting();
        change.apply(changed);
        EXPECT_NE(original, changed) << change.name;
    }
}

TEST(EventModel, TextsCompareByCanonicalEquivalence) {
    EventModel composed = meeting();
    composed.title = "Caf\u00e9";
    composed.participants[0].name = "Jos\u00e9";
    EventModel decomposed = meeting();
    decomposed.title = "Cafe\u0301";
    decomposed.participants[0].name = "Jose\u0301";
    EXPECT_EQ(composed, decomposed);
}

// Identifiers name folders and files, which differ when their bytes do: a composed and a
// decomposed spelling of one name are two calendars, two items. Titles stay canonical.
TEST(EventModel, IdentifiersAreEqualOnlyByTheirBytes) {
    CalendarModel composed = work;
    composed.id = "Caf\u00e9";
    composed.title = "Caf\u00e9";
    CalendarModel decomposed = work;
    decomposed.id = "Cafe\u0301";
    decomposed.title = "Caf\u00e9";
    EXPECT_NE(composed, decomposed);
    decomposed.id = composed.id;
    decomposed.title = "Cafe\u0301";
    EXPECT_EQ(composed, decomposed);

    EventModel first = meeting();
    first.id = "work/Caf\u00e9.ics";
    EventModel second = meeting();
    second.id = "work/Cafe\u0301.ics";
    EXPECT_NE(first, second);
}

TEST(EventModel, AChangedCalendarColourMakesListsUnequal) {
    const std::vector<EventModel> before{meeting(), meeting()};
    std::vector<EventModel> after = before;
    EXPECT_EQ(before, after);
    after[1].calendar.color = Color::rgba(0.9, 0.1, 0.1);
    EXPECT_NE(before, after);
    const std::vector<CalendarModel> calendars{work};
    EXPECT_NE(calendars,
              (std::vector<CalendarModel>{CalendarModel{"work", "Company", "Work", Color::rgba(0.2, 0.4, 0.81)}}));
    EXPECT_EQ(std::vector<EventModel>{}, std::vector<EventModel>{});
}

TEST(Participant, HashAgreesWithEquality) {
    const std::hash<Participant> hash;
    const Participant composed{"Jos\u00e9", EventStatus::maybe, false, true};
    const Participant decomposed{"Jose\u0301", EventStatus::maybe, false, true};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(hash(composed), hash(decomposed));
    const std::unordered_set<Participant> people{composed, decomposed,
                                                 Participant{"Jos\u00e9", EventStatus::maybe, false, false},
                                                 Participant{"Jos\u00e9", EventStatus::accepted, false, true}};
    EXPECT_EQ(people.size(), 3u);
}

TEST(UnexpectedError, ItsMessageIsItsDescription) {
    const UnexpectedError error("🔥 Event not found");
    EXPECT_EQ(error.message(), "🔥 Event not found");
    EXPECT_STREQ(error.what(), "🔥 Event not found");
    EXPECT_EQ(error, UnexpectedError("🔥 Event not found"));
    EXPECT_FALSE(error == UnexpectedError("🔥 User not found"));
}

} // namespace
} // namespace vantor
