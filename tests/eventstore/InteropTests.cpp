#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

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

// The fixtures after one write of each kind.
void writeEveryKind(EventStore& store) {
    store.setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 8, 8), ParticipantStatus::accepted);
    store.setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 15, 8), ParticipantStatus::declined);
    store.setParticipantStatus("work/team/review.ics", utc(2024, 3, 27, 13), ParticipantStatus::tentative);
    store.completeReminder("home/mixed/taxes.ics");
    store.setReminderDue("home/mixed/call-new-york.ics", utc(2024, 4, 12, 14, 15));
}

TEST(EventStoreInteropTest, LibicalReadsBackWhatTheStoreWrote) {
    StoreFixture fixture;
    writeEveryKind(fixture.store());
    fixture.remake([](EventStore::Options&) {});
    const auto events = fixture.store().events(windowStart(), windowEnd(), std::vector<std::string>{"work/team"});
    EXPECT_EQ(events.size(), 6U);
    const auto reminders = fixture.store().incompleteReminders(windowStart(), windowEnd());
    ASSERT_EQ(reminders.size(), 1U);
    EXPECT_EQ(reminders[0].dueTime, utc(2024, 4, 12, 14, 15));
}

TEST(EventStoreInteropTest, KhalReadsWhatTheStoreWrote) {
    if (::access("/usr/bin/khal", X_OK) != 0) {
        GTEST_SKIP() << "khal is not installed (scripts/setup installs it)";
    }
    StoreFixture fixture;
    writeEveryKind(fixture.store());
    // The malformed fixtures are none of ours, and khal prints a trace for each.
    std::filesystem::remove(fixture.root() / "work/team/broken.ics");
    std::filesystem::remove(fixture.root() / "work/team/no-start.ics");
    const std::filesystem::path config = fixture.root() / ".khal.conf";
    std::ofstream(config) << "[calendars]\n[[team]]\npath = " << (fixture.root() / "work/team").string()
                          << "\n[sqlite]\npath = " << (fixture.root() / ".khal.db").string()
                          << "\n[locale]\nlocal_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                             "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                             "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n";
    const auto list = [&](const std::string& from, const std::string& to) {
        return runProgram({"/usr/bin/khal", "-c", config.string(), "list", "--format", "{start} {title}", from, to});
    };
    const std::string week15 = list("2024-04-08", "2024-04-09");
    EXPECT_EQ(count(week15, "2024-04-08 10:00 Stand-up"), 1U) << week15 << "the override replaces its occurrence";
    const std::string moved = list("2024-04-15", "2024-04-17");
    EXPECT_THAT(moved, HasSubstr("2024-04-16 14:30 Stand-up (moved)"));
    EXPECT_THAT(moved, ::testing::Not(HasSubstr("2024-04-15 10:00"))) << moved;
    EXPECT_THAT(list("2024-03-27", "2024-03-28"), HasSubstr("2024-03-27 14:00 Design review"));
}

TEST(EventStoreInteropTest, TodomanReadsWhatTheStoreWrote) {
    if (::access("/usr/bin/todoman", X_OK) != 0) {
        GTEST_SKIP() << "todoman is not installed (scripts/setup installs it)";
    }
    StoreFixture fixture;
    writeEveryKind(fixture.store());
    const std::filesystem::path config = fixture.root() / ".todoman.py";
    std::ofstream(config) << "path = \"" << (fixture.root() / "home/mixed").string()
                          << "\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\ndefault_list = \"mixed\"\n";
    const std::string open = runProgram({"/usr/bin/todoman", "--config", config.string(), "--porcelain", "list"});
    EXPECT_THAT(open, HasSubstr("\"summary\": \"Call the New York office\""));
    EXPECT_THAT(open, HasSubstr("\"due\": 1712931300")) << open;
    EXPECT_THAT(open, ::testing::Not(HasSubstr("Taxes")));
    const std::string all =
        runProgram({"/usr/bin/todoman", "--config", config.string(), "--porcelain", "list", "--status", "COMPLETED"});
    EXPECT_THAT(all, HasSubstr("\"summary\": \"Taxes\""));
    EXPECT_THAT(all, HasSubstr("\"percent\": 100"));
}

std::string epoch(TimePoint time) {
    return std::to_string(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
}

// "Remind" on a reminder whose new due time lies before its start, and on one whose DUE and
// DTSTART are dates: todoman reads both due at the new time, and each start where it now is.
TEST(EventStoreInteropTest, TodomanReadsNewDueTimesAndTheStartsKeptBeforeThem) {
    if (::access("/usr/bin/todoman", X_OK) != 0) {
        GTEST_SKIP() << "todoman is not installed (scripts/setup installs it)";
    }
    StoreFixture fixture;
    const auto todo = [](const std::string& uid, const std::string& lines) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Fixtures//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
               "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:" + uid + "\r\n" + lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
    };
    fixture.write("home/mixed/early.ics", todo("Early", "DTSTART:20261214T150000Z\r\nDUE:20261214T160000Z\r\n"));
    fixture.write("home/mixed/dated.ics", todo("Dated", "DTSTART;VALUE=DATE:20261213\r\nDUE;VALUE=DATE:20261214\r\n"));
    fixture.remake([](EventStore::Options&) {});
    fixture.store().setReminderDue("home/mixed/early.ics", utc(2026, 12, 14, 4, 52));
    fixture.store().setReminderDue("home/mixed/dated.ics", utc(2026, 12, 14, 10));

    const std::filesystem::path config = fixture.root() / ".todoman.py";
    std::ofstream(config) << "path = \"" << (fixture.root() / "home/mixed").string() << "\"\ncache_path = \""
                          << (fixture.root() / ".todoman.sqlite3").string()
                          << "\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\ndefault_list = \"mixed\"\n";
    const auto todoman = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"/usr/bin/todoman", "--config", config.string()});
        return runProgram(arguments);
    };
    const std::string open = todoman({"--porcelain", "list"});
    EXPECT_THAT(open, HasSubstr("\"due\": " + epoch(utc(2026, 12, 14, 4, 52)) + ",")) << open;
    EXPECT_THAT(open, HasSubstr("\"due\": " + epoch(utc(2026, 12, 14, 10)) + ",")) << open;
    // Starts in Berlin: Early's moved to 04:52, Dated's at midnight of the 13th.
    const std::string startingLate = todoman({"list", "--start", "after", "2026-12-14 04:51"});
    EXPECT_THAT(startingLate, HasSubstr("Early"));
    EXPECT_THAT(startingLate, Not(HasSubstr("Dated")));
    const std::string startingEarly = todoman({"list", "--start", "before", "2026-12-14 04:53"});
    EXPECT_THAT(startingEarly, HasSubstr("Early"));
    EXPECT_THAT(startingEarly, HasSubstr("Dated"));
    EXPECT_THAT(todoman({"list", "--start", "after", "2026-12-12 23:59"}), HasSubstr("Dated"));
}

// An answer to an invitation whose file holds lines libical would write otherwise: khal reads
// the event as before.
TEST(EventStoreInteropTest, KhalReadsAnAnsweredInvitationWithItsLinesKept) {
    if (::access("/usr/bin/khal", X_OK) != 0) {
        GTEST_SKIP() << "khal is not installed (scripts/setup installs it)";
    }
    StoreFixture fixture;
    std::filesystem::remove(fixture.root() / "work/team/broken.ics");
    std::filesystem::remove(fixture.root() / "work/team/no-start.ics");
    fixture.write("work/team/review.ics",
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Fixtures//EN\r\nX-WR-CALDESC:\r\n"
                  "BEGIN:VEVENT\r\nUID:review@example.com\r\nDTSTAMP:20240101T000000Z\r\n"
                  "DTSTART:20240327T130000Z\r\nDTEND:20240327T140000Z\r\nSUMMARY:Review\\, with all\r\n"
                  "LOCATION:Room 1\r\nGEO:37.386013;-122.082932\r\nCATEGORIES:Home\\,Garden,Work\r\nX-PLAIN:a\\,b\r\n"
                  "X-SYNC-TOKEN:\r\nORGANIZER:mailto:ann@example.com\r\n"
                  "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    fixture.remake([](EventStore::Options&) {});
    fixture.store().setParticipantStatus("work/team/review.ics", utc(2024, 3, 27, 13), ParticipantStatus::accepted);
    ASSERT_THAT(fixture.read("work/team/review.ics"), HasSubstr("PARTSTAT=ACCEPTED"));

    const std::filesystem::path config = fixture.root() / ".khal.conf";
    std::ofstream(config) << "[calendars]\n[[team]]\npath = " << (fixture.root() / "work/team").string()
                          << "\n[sqlite]\npath = " << (fixture.root() / ".khal.db").string()
                          << "\n[locale]\nlocal_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                             "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                             "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n";
    const std::string listed = runProgram({"/usr/bin/khal", "-c", config.string(), "list", "--format",
                                           "{start} {title} | {location} | {categories}", "2024-03-27", "2024-03-28"});
    EXPECT_THAT(listed, HasSubstr("2024-03-27 14:00 Review, with all | Room 1 | Home,Garden,Work")) << listed;
}

} // namespace
} // namespace vantor::store::testing
