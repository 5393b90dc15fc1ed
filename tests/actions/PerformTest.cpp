#include <sys/resource.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/calendar/CalendarWriteError.h"
#include "events/model/actions/MakeContextMenuViewModel.h"
#include "events/model/actions/WriteFailure.h"
#include "platform/files/FileSizeLimit.h"
#include "tests/actions/ActionFakes.h"
#include "tests/calendar/AwaitResult.h"
#include "tests/calendar/ServiceFixture.h"

namespace vantor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A weekly invitation the user has not answered, and a reminder with two alarms.
const std::string weekly = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Vantor//Tests//EN
BEGIN:VEVENT
UID:weekly
DTSTAMP:20260101T000000Z
DTSTART;TZID=Europe/Berlin:20261019T100000
DTEND;TZID=Europe/Berlin:20261019T110000
RRULE:FREQ=WEEKLY;COUNT=4
SUMMARY:Weekly
ORGANIZER;CN=Boss:mailto:boss@example.com
ATTENDEE;CN=Boss;PARTSTAT=ACCEPTED:mailto:boss@example.com
ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com
X-VANTOR-KEEP:kept
END:VEVENT
END:VCALENDAR
)";

const std::string plants = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Vantor//Tests//EN
BEGIN:VTODO
UID:plants
DTSTAMP:20260101T000000Z
DUE;TZID=Europe/Berlin:20261024T090000
SUMMARY:Water the plants
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Water
TRIGGER:-PT15M
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Water
TRIGGER;VALUE=DATE-TIME:20261024T060000Z
END:VALARM
END:VTODO
END:VCALENDAR
)";

const Text weeklyId = "home/meetings/weekly.ics";
const Text plantsId = "home/todo/plants.ics";

// A temporary vdir with one event calendar and one reminder list, and the real calendar
// service over it.
class PerformTest : public ::testing::Test {
protected:
    PerformTest() : root_(writeRoot(folder_)), fixture_(root_) {}

    static std::filesystem::path writeRoot(const TemporaryFolder& folder) {
        folder.write("calendars/home/meetings/weekly.ics", weekly);
        folder.write("calendars/home/meetings/addresses", "me@example.com\n");
        folder.write("calendars/home/todo/plants.ics", plants);
        return folder.path() / "calendars";
    }

    // The item as the service hands it out, found in the weeks around the fixtures' dates.
    std::vector<EventModel> items(const Text& id) {
        const auto outcome = awaitResult(
            fixture_.service()->calendarItems(utc(2026, 10, 1), utc(2026, 12, 1), {"home/meetings", "home/todo"}));
        std::vector<EventModel> found;
        for (const EventModel& model : outcome.values.at(0)) {
            if (model.id == id) {
                found.push_back(model);
            }
        }
        return found;
    }

    template <class Action>
    std::shared_ptr<ContextMenuViewModel<Action>> menuFor(const EventModel& item, ContextMenuSource source,
                                                          TimePoint now = utc(2026, 10, 20)) {
        auto menu = makeContextMenuViewModel(item, std::make_shared<FixedDateProvider>(berlinCalendar(), now),
                                             fixture_.service(), workspace_, source);
        EXPECT_TRUE(menu);
        return std::get<std::shared_ptr<ContextMenuViewModel<Action>>>(*menu);
    }

    std::string read(const Text& id) { return fixture_.read(std::string(id.str())); }

    TemporaryFolder folder_;
    std::filesystem::path root_;
    ServiceFixture fixture_;
    std::shared_ptr<RecordingWorkspace> workspace_ = std::make_shared<RecordingWorkspace>();
};

std::size_t occurrencesOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(PerformTest, AnAnswerIsWrittenToTheOccurrenceTheMenuWasMadeFor) {
    const auto occurrences = items(weeklyId);
    ASSERT_EQ(occurrences.size(), 4U);
    const auto menu = menuFor<EventAction>(occurrences[2], ContextMenuSource::details);
    ResultCollector<EventAction> results(*menu);

    menu->triggerAction(EventAction::status(EventStatusAction::maybe));

    const auto reported = results.await(1);
    EXPECT_TRUE(reported[0].succeeded()) << reported[0].errorMessage();
    EXPECT_EQ(reported[0].action, EventAction::status(EventStatusAction::maybe));
    std::vector<EventType> answers;
    for (const EventModel& occurrence : items(weeklyId)) {
        answers.push_back(occurrence.type);
    }
    const auto pending = EventType::event(EventStatus::pending);
    EXPECT_EQ(answers, (std::vector{pending, pending, EventType::event(EventStatus::maybe), pending}));
    EXPECT_THAT(read(weeklyId), HasSubstr("RECURRENCE-ID;TZID=Europe/Berlin:20261102T100000"));
    EXPECT_THAT(read(weeklyId), HasSubstr("X-VANTOR-KEEP:kept"));
}

TEST_F(PerformTest, CompleteMarksTheReminderDone) {
    const auto reminders = items(plantsId);
    ASSERT_EQ(reminders.size(), 1U);
    const auto menu = menuFor<ReminderAction>(reminders[0], ContextMenuSource::list);
    ResultCollector<ReminderAction> results(*menu);

    menu->triggerAction(ReminderAction::complete(reminders[0].calendar.color));

    const auto reported = results.await(1);
    EXPECT_TRUE(reported[0].succeeded()) << reported[0].errorMessage();
    EXPECT_THAT(read(plantsId), HasSubstr("STATUS:COMPLETED"));
    EXPECT_TRUE(items(plantsId).empty());
}

// At 23:30 on the day before summer time ends the next day has 25 hours: "in 1 day" is
// 23:30 again on the next day, not 22:30.
TEST_F(PerformTest, RemindInOneDayKeepsTheWallClockTimeAcrossTheEndOfSummerTimeWithOneAlarm) {
    const auto reminders = items(plantsId);
    ASSERT_EQ(reminders.size(), 1U);
    const TimePoint halfPastEleven = utc(2026, 10, 24, 21, 30); // 23:30 CEST
    const auto menu = menuFor<ReminderAction>(reminders[0], ContextMenuSource::menubar, halfPastEleven);
    ResultCollector<ReminderAction> results(*menu);

    menu->triggerAction(ReminderAction::remind(reminderDelays().back()));

    const auto reported = results.await(1);
    EXPECT_TRUE(reported[0].succeeded()) << reported[0].errorMessage();
    const auto moved = items(plantsId);
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(moved[0].start, utc(2026, 10, 25, 22, 30)); // 23:30 CET
    const std::string file = read(plantsId);
    EXPECT_THAT(file, HasSubstr("DUE;TZID=Europe/Berlin:20261025T233000"));
    EXPECT_EQ(occurrencesOf(file, "BEGIN:VALARM"), 1U) << file;
    EXPECT_THAT(file, HasSubstr("TRIGGER;VALUE=DATE-TIME:20261025T223000Z"));
}

TEST_F(PerformTest, RemindInFiveMinutesIsFiveMinutesFromNow) {
    const auto reminders = items(plantsId);
    ASSERT_EQ(reminders.size(), 1U);
    const auto menu = menuFor<ReminderAction>(reminders[0], ContextMenuSource::details, utc(2026, 10, 24, 7, 58));
    ResultCollector<ReminderAction> results(*menu);

    menu->triggerAction(ReminderAction::remind(reminderDelays().front()));

    EXPECT_TRUE(results.await(1)[0].succeeded());
    const std::string file = read(plantsId);
    EXPECT_THAT(file, HasSubstr("DUE;TZID=Europe/Berlin:20261024T100300"));
    EXPECT_EQ(occurrencesOf(file, "BEGIN:VALARM"), 1U) << file;
}

// The menu of a reminder whose item has since become an event: completing it fails, and
// the failure is reported without ending the reports of later actions.
TEST_F(PerformTest, AFailureLeavesTheFileAsItWasReachesTheCallerAndTheNextActionStillWorks) {
    const auto occurrences = items(weeklyId);
    ASSERT_EQ(occurrences.size(), 4U);
    EventModel stale = occurrences[0];
    stale.type = EventType::reminder();
    const auto menu = menuFor<ReminderAction>(stale, ContextMenuSource::list);
    ResultCollector<ReminderAction> results(*menu);
    const std::string before = read(weeklyId);

    menu->triggerAction(ReminderAction::complete(stale.calendar.color));
    const auto failed = results.await(1);
    ASSERT_FALSE(failed[0].succeeded());
    EXPECT_EQ(failed[0].errorMessage(), "🔥 Not a reminder");
    EXPECT_EQ(read(weeklyId), before);
    EXPECT_FALSE(results.ended());

    menu->triggerAction(ReminderAction::open());
    const auto reported = results.await(2);
    EXPECT_TRUE(reported[1].succeeded());
    EXPECT_EQ(reported[1].action, ReminderAction::open());
    EXPECT_FALSE(results.ended());
}

// While it lives, no file of this process may grow past `bytes`: a write beyond fails with
// "File too large" (EFBIG), as on a file system or under a limit that allows no larger file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        files::letWritesOverTheSizeLimitFail();
        if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) {
            throw std::system_error(errno, std::generic_category(), "getrlimit");
        }
        const rlimit limited{bytes, before_.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
            throw std::system_error(errno, std::generic_category(), "setrlimit");
        }
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
};

TEST_F(PerformTest, AChangeTheFileSystemRefusesIsSaidInPlainWordsAndLeavesTheFile) {
    const auto reminder = items(plantsId);
    ASSERT_EQ(reminder.size(), 1U);
    const auto menu = menuFor<ReminderAction>(reminder[0], ContextMenuSource::list);
    ResultCollector<ReminderAction> results(*menu);
    const std::string before = read(plantsId);
    {
        const FileSizeLimit limit(before.size() / 2);
        menu->triggerAction(ReminderAction::complete(reminder[0].calendar.color));
        results.await(1);
    }
    const auto failed = results.await(1);
    ASSERT_FALSE(failed[0].succeeded());
    EXPECT_EQ(failed[0].errorMessage(), "\"Water the plants\" could not be changed: its file would grow larger than "
                                        "the file system allows. Its file is unchanged.");
    EXPECT_THAT(failed[0].errorMessage(), Not(HasSubstr(".vantor-tmp")));
    EXPECT_EQ(read(plantsId), before);
}

TEST(WriteFailure, SaysWhichItemCouldNotBeChangedAndWhyForEachReason) {
    using Reason = CalendarWriteError::Reason;
    const std::string store = "Could not write /home/ann/.local/share/calendars/home/.vantor-tmp-23123-HHdmoY";
    struct Case {
        Reason reason;
        std::string title;
        std::string message;
    };
    const std::vector<Case> cases = {
        {Reason::diskFull, "Pay rent", "\"Pay rent\" could not be changed: the disk is full. Its file is unchanged."},
        {Reason::quotaExceeded, "Pay rent",
         "\"Pay rent\" could not be changed: your disk quota is used up. Its file is unchanged."},
        {Reason::readOnly, "Standup",
         "\"Standup\" could not be changed: its calendar folder is on a read-only disk. Its file is unchanged."},
        {Reason::noPermission, "Standup",
         "\"Standup\" could not be changed: you have no permission to write in its calendar folder. Its file is "
         "unchanged."},
        {Reason::changedMeanwhile, "Standup",
         "\"Standup\" could not be changed: another program changed its file at the same moment; try again. Its "
         "file is unchanged."},
        {Reason::otherSystemError, "",
         "The item could not be changed: the system refused (Input/output error). Its "
         "file is unchanged."},
    };
    for (const Case& c : cases) {
        const auto explained = explainedWriteFailure(
            c.title, std::make_exception_ptr(CalendarWriteError(c.reason, store, "Input/output error")));
        try {
            std::rethrow_exception(explained);
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // Other failures say what they say.
    const auto other =
        explainedWriteFailure("Pay rent", std::make_exception_ptr(std::runtime_error("🔥 Not a reminder")));
    try {
        std::rethrow_exception(other);
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "🔥 Not a reminder");
    }
}

TEST_F(PerformTest, AFailedAnswerDoesNotEndTheReportsOfTheNextAnswer) {
    const auto occurrences = items(weeklyId);
    ASSERT_EQ(occurrences.size(), 4U);
    EventModel gone = occurrences[1];
    gone.id = "home/meetings/deleted.ics";
    const auto brokenMenu = menuFor<EventAction>(gone, ContextMenuSource::details);
    ResultCollector<EventAction> brokenResults(*brokenMenu);
    const std::string before = read(weeklyId);

    brokenMenu->triggerAction(EventAction::status(EventStatusAction::accept));
    const auto failed = brokenResults.await(1);
    ASSERT_FALSE(failed[0].succeeded());
    EXPECT_THAT(failed[0].errorMessage(), HasSubstr("🔥"));
    EXPECT_EQ(read(weeklyId), before);

    brokenMenu->triggerAction(EventAction::status(EventStatusAction::decline));
    EXPECT_EQ(brokenResults.await(2).size(), 2U);
    EXPECT_FALSE(brokenResults.ended());
}

TEST_F(PerformTest, OpenAndSkipAnswerAtOnceOnTheCallingThread) {
    const auto occurrences = items(weeklyId);
    ASSERT_EQ(occurrences.size(), 4U);
    const auto menu = menuFor<EventAction>(occurrences[1], ContextMenuSource::menubar);
    std::vector<EventAction> reported;
    const auto subscription = menu->actionCallback().subscribe(
        [&](const ContextMenuResult<EventAction>& result) { reported.push_back(result.action); });

    menu->triggerAction(EventAction::open());
    menu->triggerAction(EventAction::skip());

    EXPECT_EQ(reported, (std::vector{EventAction::open(), EventAction::skip()}));
    ASSERT_EQ(workspace_->opened.size(), 1U);
    EXPECT_EQ(workspace_->opened[0].url.absoluteString(),
              "ical://ekevent/20261026T090000Z/home%2Fmeetings%2Fweekly.ics?method=show&options=more");
    EXPECT_EQ(workspace_->opened[0].item,
              (ApplicationItem{"2026-10-26", "Monday, October 26, 2026", "day", "home/meetings/weekly.ics"}));
    subscription.dispose();
}

} // namespace
} // namespace vantor::testing
