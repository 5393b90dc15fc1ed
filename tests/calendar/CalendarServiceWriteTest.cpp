#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/calendar/CalendarWriteError.h"
#include "core/model/UnexpectedError.h"
#include "tests/calendar/AwaitResult.h"
#include "tests/calendar/ServiceFixture.h"

namespace vantor::testing {
namespace {

using ::testing::HasSubstr;

const Text standup = "personal/events/standup.ics";
const Text marathon = "personal/events/marathon.ics";
const Text review = "personal/mixed/review.ics";
const Text taxes = "personal/mixed/taxes.ics";

// The user's answer on each occurrence of the item within the fixture's week, in order.
std::vector<EventType> answersOf(ServiceFixture& fixture, const Text& item) {
    const auto outcome = awaitResult(fixture.service()->calendarItems(
        ServiceFixture::weekStart(), ServiceFixture::weekEnd(), {"personal/events", "personal/mixed"}));
    std::vector<EventType> answers;
    for (const EventModel& model : outcome.values.at(0)) {
        if (model.id == item) {
            answers.push_back(model.type);
        }
    }
    return answers;
}

std::size_t occurrencesOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(CalendarServiceWriteTest, AnsweringOneOccurrenceOfASeriesChangesThatOccurrenceOnly) {
    ServiceFixture fixture;
    const auto outcome =
        awaitResult(fixture.service()->changeStatus(standup, utc(2024, 4, 10, 7, 30), EventStatus::accepted));
    ASSERT_EQ(outcome.values.size(), 1U) << outcome.errorMessage();
    const auto pending = EventType::event(EventStatus::pending);
    EXPECT_EQ(answersOf(fixture, standup),
              (std::vector{pending, pending, EventType::event(EventStatus::accepted), pending, pending}));
    EXPECT_THAT(fixture.read(std::string(standup.str())), HasSubstr("X-VANTOR-KEEP:unknown extension"));
}

TEST(CalendarServiceWriteTest, OfOverlappingOccurrencesTheOneStartingAtTheGivenTimeIsAnswered) {
    ServiceFixture fixture;
    // The first day's run lasts until 14:00 on the second day, past the second run's start.
    const auto outcome =
        awaitResult(fixture.service()->changeStatus(marathon, utc(2024, 4, 9, 12), EventStatus::declined));
    ASSERT_EQ(outcome.values.size(), 1U) << outcome.errorMessage();
    const auto accepted = EventType::event(EventStatus::accepted);
    EXPECT_EQ(answersOf(fixture, marathon), (std::vector{accepted, EventType::event(EventStatus::declined), accepted}));
}

TEST(CalendarServiceWriteTest, TheAnswerTheUserAlreadyGaveSignalsWithoutWriting) {
    ServiceFixture fixture;
    const std::string before = fixture.read(std::string(review.str()));
    const auto outcome = awaitResult(fixture.service()->changeStatus(review, utc(2024, 4, 11, 14), EventStatus::maybe));
    EXPECT_EQ(outcome.values.size(), 1U) << outcome.errorMessage();
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(fixture.read(std::string(review.str())), before);
}

TEST(CalendarServiceWriteTest, PendingAndUnknownCompleteEmptyAndWriteNothing) {
    ServiceFixture fixture;
    const std::string before = fixture.read(std::string(review.str()));
    for (const EventStatus status : {EventStatus::pending, EventStatus::unknown}) {
        const auto outcome = awaitResult(fixture.service()->changeStatus(review, utc(2024, 4, 11, 14), status));
        EXPECT_TRUE(outcome.completed) << outcome.errorMessage();
        EXPECT_TRUE(outcome.values.empty());
    }
    EXPECT_EQ(fixture.read(std::string(review.str())), before);
}

struct FailureCase {
    const char* name;
    std::function<rx::Observable<rx::Unit>(const CalendarServiceProvider&)> operation;
    const char* message;
};

class CalendarServiceFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CalendarServiceFailureTest, FailsWithTheServicesOwnError) {
    ServiceFixture fixture;
    const auto outcome = awaitResult(GetParam().operation(*fixture.service()));
    EXPECT_TRUE(outcome.values.empty());
    ASSERT_TRUE(outcome.error);
    try {
        std::rethrow_exception(outcome.error);
    } catch (const UnexpectedError& error) {
        EXPECT_EQ(error.message(), GetParam().message);
    } catch (...) {
        ADD_FAILURE() << "not an UnexpectedError: " << outcome.errorMessage();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarServiceFailureTest,
    ::testing::Values(
        FailureCase{"completeAnEvent", [](const auto& s) { return s.completeReminder(standup); }, "🔥 Not a reminder"},
        FailureCase{"completeNothing", [](const auto& s) { return s.completeReminder("personal/none.ics"); },
                    "🔥 Not a reminder"},
        FailureCase{"rescheduleAnEvent",
                    [](const auto& s) { return s.rescheduleReminder(review, utc(2024, 4, 12, 8)); },
                    "🔥 Not a reminder"},
        FailureCase{"answerAtNoOccurrence",
                    [](const auto& s) { return s.changeStatus(standup, utc(2024, 4, 10, 8), EventStatus::accepted); },
                    "🔥 Event not found"},
        FailureCase{"answerWithoutAttendees",
                    [](const auto& s) {
                        return s.changeStatus("personal/events/lunch.ics", utc(2024, 4, 10, 11), EventStatus::accepted);
                    },
                    "🔥 User not found"},
        // The user is looked for before the status is: pending on an event without the user fails.
        FailureCase{"pendingWithoutAttendees",
                    [](const auto& s) {
                        return s.changeStatus("personal/events/lunch.ics", utc(2024, 4, 10, 11), EventStatus::pending);
                    },
                    "🔥 User not found"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A failure to save is passed on with why, for the views to say in plain words, and the
// store's own words.
TEST(CalendarServiceWriteTest, AStoreRefusalIsPassedOnWithItsReason) {
    ServiceFixture fixture;
    ASSERT_EQ(fixture.store().item(std::string(taxes.str())),
              store::EventStore::ItemKind::reminder); // read before the change
    std::string edited = fixture.read(std::string(taxes.str()));
    edited.replace(edited.find("SUMMARY:Taxes"), 13, "SUMMARY:Taxes 2024");
    std::ofstream(fixture.root() / taxes.str(), std::ios::binary | std::ios::trunc) << edited;

    const auto outcome = awaitResult(fixture.service()->completeReminder(taxes));
    ASSERT_TRUE(outcome.error);
    try {
        std::rethrow_exception(outcome.error);
    } catch (const CalendarWriteError& error) {
        EXPECT_EQ(error.reason(), CalendarWriteError::Reason::changedMeanwhile);
        EXPECT_THAT(error.what(), HasSubstr("changed on disk"));
    } catch (...) {
        ADD_FAILURE() << "not the store's error: " << outcome.errorMessage();
    }
    EXPECT_EQ(fixture.read(std::string(taxes.str())), edited) << "what another program wrote stays";
}

TEST(CalendarServiceWriteTest, ACompletedReminderIsNoLongerListed) {
    ServiceFixture fixture;
    const auto outcome = awaitResult(fixture.service()->completeReminder(taxes));
    ASSERT_EQ(outcome.values.size(), 1U) << outcome.errorMessage();
    EXPECT_THAT(fixture.read(std::string(taxes.str())), HasSubstr("STATUS:COMPLETED"));
    EXPECT_TRUE(answersOf(fixture, taxes).empty());
}

TEST(CalendarServiceWriteTest, ReschedulingKeepsTheInstantInTheDuesFormAndLeavesOneAlarm) {
    ServiceFixture fixture;
    ASSERT_EQ(occurrencesOf(fixture.read(std::string(taxes.str())), "BEGIN:VALARM"), 3U);
    const TimePoint due = utc(2024, 4, 13, 8, 15);
    const auto outcome = awaitResult(fixture.service()->rescheduleReminder(taxes, due));
    ASSERT_EQ(outcome.values.size(), 1U) << outcome.errorMessage();

    const std::string text = fixture.read(std::string(taxes.str()));
    EXPECT_EQ(occurrencesOf(text, "BEGIN:VALARM"), 1U);
    EXPECT_THAT(text, HasSubstr("TRIGGER;VALUE=DATE-TIME:20240413T081500Z"));
    EXPECT_THAT(text, HasSubstr("DUE;TZID=Europe/Berlin:20240413T101500"));
    const auto items = awaitResult(
        fixture.service()->calendarItems(ServiceFixture::weekStart(), ServiceFixture::weekEnd(), {"personal/mixed"}));
    ASSERT_EQ(items.values.size(), 1U);
    bool found = false;
    for (const EventModel& item : items.values.front()) {
        if (item.id == taxes) {
            found = true;
            EXPECT_EQ(item.start, due);
        }
    }
    EXPECT_TRUE(found);
}

// "Remind in 1 hour" on a reminder due on a date: it is due at that time, no longer all day.
TEST(CalendarServiceWriteTest, ADateOnlyReminderMadeDueAgainGetsItsTime) {
    ServiceFixture fixture;
    std::string dated = fixture.read(std::string(taxes.str()));
    dated.replace(dated.find("DUE;TZID=Europe/Berlin:20240412T100000"), 38, "DUE;VALUE=DATE:20240412");
    std::ofstream(fixture.root() / taxes.str(), std::ios::binary | std::ios::trunc) << dated; // before the first read

    const TimePoint due = utc(2024, 4, 12, 9, 52);
    const auto outcome = awaitResult(fixture.service()->rescheduleReminder(taxes, due));
    ASSERT_EQ(outcome.values.size(), 1U) << outcome.errorMessage();

    const auto items = awaitResult(
        fixture.service()->calendarItems(ServiceFixture::weekStart(), ServiceFixture::weekEnd(), {"personal/mixed"}));
    ASSERT_EQ(items.values.size(), 1U);
    const auto& models = items.values.front();
    const auto reminder = std::find_if(models.begin(), models.end(), [](const EventModel& m) { return m.id == taxes; });
    ASSERT_NE(reminder, models.end());
    EXPECT_EQ(reminder->start, due);
    EXPECT_FALSE(reminder->isAllDay);
}

// A refusal reaches the alert in words: what would be lost, and that nothing changed.
TEST(CalendarServiceWriteTest, AnAnswerThatWouldLoseASectionFailsWithAPlainMessage) {
    ServiceFixture fixture;
    std::string text = fixture.read(std::string(review.str()));
    text.replace(text.find("END:VEVENT"), 0, "BEGIN:VLOCATION\nUID:room\nNAME:Room 1\nEND:VLOCATION\n");
    std::ofstream(fixture.root() / review.str(), std::ios::binary | std::ios::trunc) << text; // before the first read

    const auto outcome =
        awaitResult(fixture.service()->changeStatus(review, utc(2024, 4, 11, 14), EventStatus::accepted));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.errorMessage(),
              "The change was not saved. The file personal/mixed/review.ics holds a section \"VLOCATION\", which "
              "Vantor Calendar cannot write back without losing it. The file is unchanged.");
    EXPECT_EQ(fixture.read(std::string(review.str())), text);
}

TEST(CalendarServiceWriteTest, TheChangeStreamFiresAfterEachWriteThroughTheStoresNotification) {
    ServiceFixture fixture;
    std::atomic<int> changes{0};
    const rx::Disposable subscription = fixture.service()->changeObservable().subscribe([&](rx::Unit) { ++changes; });

    ASSERT_EQ(awaitResult(fixture.service()->completeReminder(taxes)).values.size(), 1U);
    EXPECT_EQ(changes, 0) << "not before the store announces the change";
    fixture.changes().runPending();
    EXPECT_EQ(changes, 1);

    ASSERT_EQ(
        awaitResult(fixture.service()->changeStatus(review, utc(2024, 4, 11, 14), EventStatus::declined)).values.size(),
        1U);
    fixture.changes().runPending();
    EXPECT_EQ(changes, 2);
    subscription.dispose();
}

} // namespace
} // namespace vantor::testing
