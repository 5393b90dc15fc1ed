#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/eventstore/StoreError.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The user's answer on the occurrence of an item that starts at `start`.
std::optional<ParticipantStatus> userAnswer(EventStore& store, const std::string& item, TimePoint start) {
    for (const StoreEvent& event : store.events(start, start + std::chrono::seconds(1))) {
        if (event.itemIdentifier() == item && event.attendees()) {
            for (const auto& attendee : *event.attendees()) {
                if (attendee.isCurrentUser) {
                    return attendee.participantStatus;
                }
            }
        }
    }
    return std::nullopt;
}

StoreError::Code errorOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const StoreError& error) {
        return error.code();
    }
    throw std::runtime_error("the write did not fail");
}

TEST(EventStoreWriteTest, AnsweringOneOccurrenceOfARepeatingEventGivesItAnOverride) {
    StoreFixture fixture;
    EventStore& store = fixture.store();
    store.setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 8, 8), ParticipantStatus::accepted);

    EXPECT_EQ(userAnswer(store, "work/team/weekly.ics", utc(2024, 4, 8, 8)), ParticipantStatus::accepted);
    EXPECT_EQ(userAnswer(store, "work/team/weekly.ics", utc(2024, 3, 25, 9)), ParticipantStatus::pending);
    EXPECT_EQ(userAnswer(store, "work/team/weekly.ics", utc(2024, 4, 22, 8)), ParticipantStatus::pending);
    EXPECT_EQ(store.events(windowStart(), windowEnd(), std::vector<std::string>{"work/team"}).size(), 6U);

    const std::string text = fixture.read("work/team/weekly.ics");
    EXPECT_EQ(count(text, "BEGIN:VEVENT"), 3U);
    EXPECT_THAT(text, HasSubstr("RECURRENCE-ID;TZID=Europe/Berlin:20240408T100000"));
    EXPECT_THAT(text, HasSubstr("DTSTART;TZID=Europe/Berlin:20240408T100000"));
    EXPECT_THAT(text, HasSubstr("DTEND;TZID=Europe/Berlin:20240408T103000"));
    EXPECT_EQ(count(text, "RRULE:FREQ=WEEKLY"), 1U) << "only the master repeats";
    EXPECT_EQ(count(text, "X-VANTOR-TEST;X-PARAM=kept:an unknown extension"), 2U) << "kept in master and copy";
    EXPECT_THAT(text, HasSubstr("BEGIN:VTIMEZONE"));
}

TEST(EventStoreWriteTest, AnsweringAMovedOccurrenceChangesItsOverride) {
    StoreFixture fixture;
    EventStore& store = fixture.store();
    store.setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 15, 8), ParticipantStatus::declined);
    EXPECT_EQ(userAnswer(store, "work/team/weekly.ics", utc(2024, 4, 16, 12, 30)), ParticipantStatus::declined);
    EXPECT_EQ(count(fixture.read("work/team/weekly.ics"), "BEGIN:VEVENT"), 2U);
}

TEST(EventStoreWriteTest, AnsweringASingleEventAddsThePartstatWhereThereWasNone) {
    StoreFixture fixture;
    fixture.store().setParticipantStatus("work/team/review.ics", utc(2024, 3, 27, 13), ParticipantStatus::tentative);
    EXPECT_EQ(userAnswer(fixture.store(), "work/team/review.ics", utc(2024, 3, 27, 13)), ParticipantStatus::tentative);
    const std::string text = fixture.read("work/team/review.ics");
    EXPECT_THAT(text, HasSubstr("ATTENDEE;PARTSTAT=TENTATIVE:mailto:ME@example.org"));
    EXPECT_THAT(text, HasSubstr("ATTENDEE;CN=Bob;PARTSTAT=DELEGATED:mailto:bob@example.com"));
    EXPECT_THAT(text, HasSubstr("URL:https://example.com/review"));
}

TEST(EventStoreWriteTest, AnsweringReplacesAnAnswerLibicalDoesNotKnow) {
    StoreFixture fixture;
    std::string text = fixture.read("work/team/review.ics");
    const std::string plain = "ATTENDEE:mailto:ME@example.org";
    text.replace(text.find(plain), plain.size(), "ATTENDEE;PARTSTAT=X-PONDERING:mailto:ME@example.org");
    fixture.write("work/team/review.ics", text);
    fixture.remake([](EventStore::Options&) {});

    fixture.store().setParticipantStatus("work/team/review.ics", utc(2024, 3, 27, 13), ParticipantStatus::accepted);
    EXPECT_EQ(userAnswer(fixture.store(), "work/team/review.ics", utc(2024, 3, 27, 13)), ParticipantStatus::accepted);
    const std::string written = fixture.read("work/team/review.ics");
    EXPECT_THAT(written, HasSubstr("ATTENDEE;PARTSTAT=ACCEPTED:mailto:ME@example.org"));
    EXPECT_THAT(written, Not(HasSubstr("X-PONDERING")));
}

TEST(EventStoreWriteTest, AWriteThatCannotBeMadeChangesNothing) {
    struct Case {
        std::string name;
        std::string item;
        std::function<void(EventStore&)> write;
        StoreError::Code expected;
    };
    const std::vector<Case> cases{
        {"unknown answer", "work/team/weekly.ics",
         [](EventStore& s) {
             s.setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 8, 8), ParticipantStatus::unknown);
         },
         StoreError::Code::invalidArgument},
        {"no occurrence then", "work/team/weekly.ics",
         [](EventStore& s) {
             s.setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 8, 9), ParticipantStatus::accepted);
         },
         StoreError::Code::notFound},
        {"excluded occurrence", "work/team/weekly.ics",
         [](EventStore& s) {
             s.setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 1, 8), ParticipantStatus::accepted);
         },
         StoreError::Code::notFound},
        {"user not invited", "home/mixed/dinner.ics",
         [](EventStore& s) {
             s.setParticipantStatus("home/mixed/dinner.ics", utc(2024, 4, 5, 17), ParticipantStatus::accepted);
         },
         StoreError::Code::noCurrentUser},
        {"complete an event", "work/team/review.ics", [](EventStore& s) { s.completeReminder("work/team/review.ics"); },
         StoreError::Code::notAReminder},
        {"no such item", "work/team/review.ics",
         [](EventStore& s) { s.completeReminder("work/team/../team/review.ics"); }, StoreError::Code::notFound},
        {"malformed item", "work/team/broken.ics", [](EventStore& s) { s.completeReminder("work/team/broken.ics"); },
         StoreError::Code::notFound},
    };
    for (const Case& c : cases) {
        StoreFixture fixture;
        const std::string before = fixture.read(c.item);
        const auto eventsBefore = fixture.store().events(windowStart(), windowEnd()).size();
        EXPECT_EQ(errorOf([&] { c.write(fixture.store()); }), c.expected) << c.name;
        EXPECT_EQ(fixture.read(c.item), before) << c.name;
        EXPECT_EQ(fixture.store().events(windowStart(), windowEnd()).size(), eventsBefore) << c.name;
        EXPECT_FALSE(fixture.scheduler().hasPending()) << c.name << ": a refused write announces nothing";
    }
}

TEST(EventStoreWriteTest, CompletingAReminderMarksItCompletedNow) {
    StoreFixture fixture;
    fixture.store().completeReminder("home/mixed/call-new-york.ics");
    const std::string text = fixture.read("home/mixed/call-new-york.ics");
    EXPECT_THAT(text, HasSubstr("STATUS:COMPLETED"));
    EXPECT_THAT(text, Not(HasSubstr("NEEDS-ACTION")));
    EXPECT_THAT(text, HasSubstr("COMPLETED:20240402T093000Z"));
    EXPECT_THAT(text, HasSubstr("PERCENT-COMPLETE:100"));
    EXPECT_THAT(text, HasSubstr("X-VANTOR-TEST:kept"));
    const auto reminders = fixture.store().incompleteReminders(windowStart(), windowEnd());
    ASSERT_EQ(reminders.size(), 1U);
    EXPECT_EQ(reminders[0].title, "Taxes");
}

TEST(EventStoreWriteTest, ANewDueTimeKeepsAZonedDueAndLeavesOneAlarm) {
    StoreFixture fixture;
    EventStore& store = fixture.store();
    store.setReminderDue("home/mixed/call-new-york.ics", utc(2024, 4, 12, 14, 15));
    const std::string zoned = fixture.read("home/mixed/call-new-york.ics");
    EXPECT_THAT(zoned, HasSubstr("DUE;TZID=America/New_York:20240412T101500"));
    EXPECT_EQ(count(zoned, "BEGIN:VALARM"), 1U);
    EXPECT_THAT(zoned, HasSubstr("TRIGGER;VALUE=DATE-TIME:20240412T141500Z"));
    EXPECT_THAT(zoned, HasSubstr("X-VANTOR-TEST:kept"));

    store.setReminderDue("home/mixed/taxes.ics", utc(2024, 4, 20, 23, 30));
    const std::string dated = fixture.read("home/mixed/taxes.ics");
    EXPECT_THAT(dated, HasSubstr("\nDUE:20240420T233000Z\n")) << "a date has no time of day: the due time is kept";
    EXPECT_EQ(count(dated, "BEGIN:VALARM"), 1U);

    const auto reminders = store.incompleteReminders(windowStart(), windowEnd());
    ASSERT_EQ(reminders.size(), 2U);
    EXPECT_EQ(reminders[0].dueTime, utc(2024, 4, 12, 14, 15));
    EXPECT_EQ(reminders[1].due, (DueDate{2024, 4, 20, 23, 30, 0, "UTC"}));
    EXPECT_EQ(reminders[1].dueTime, utc(2024, 4, 20, 23, 30));
}

TEST(EventStoreWriteTest, AWriteNeverOverwritesWhatAnotherProgramWrote) {
    StoreFixture fixture;
    EventStore& store = fixture.store();
    ASSERT_EQ(store.incompleteReminders(windowStart(), windowEnd()).size(), 2U);
    std::string changed = fixture.read("home/mixed/taxes.ics");
    changed.replace(changed.find("SUMMARY:Taxes"), 13, "SUMMARY:Taxes, edited elsewhere");
    fixture.write("home/mixed/taxes.ics", changed);

    EXPECT_EQ(errorOf([&] { store.completeReminder("home/mixed/taxes.ics"); }), StoreError::Code::conflict);
    EXPECT_EQ(fixture.read("home/mixed/taxes.ics"), changed);

    // Once the change is announced the store has read it, and the write goes through.
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    fixture.scheduler().advance(std::chrono::seconds(1));
    store.completeReminder("home/mixed/taxes.ics");
    const std::string text = fixture.read("home/mixed/taxes.ics");
    EXPECT_THAT(text, HasSubstr("SUMMARY:Taxes, edited elsewhere")) << "kept as the other program wrote it";
    EXPECT_THAT(text, HasSubstr("STATUS:COMPLETED"));
}

} // namespace
} // namespace vantor::store::testing
