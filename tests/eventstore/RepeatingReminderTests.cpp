// "Complete" and "Remind" on a repeating VTODO act on the one repetition shown: the series moves
// on to its next repetition in its own file, and the repetition is split off into a new item
// (completed, or due at the new time). Read back by the store, todoman and Python's icalendar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/eventstore/StoreError.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string series = "chores/weekly.ics";
const std::optional<std::vector<std::string>> chores = std::vector<std::string>{"chores"};

std::string todo(const std::string& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Some todo program//EN\r\nBEGIN:VTODO\r\n"
           "UID:weekly-bins@example.com\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Put the bins out\r\n"
           "X-TODO-PROGRAM-LIST:Home\\, garden\r\n" +
           lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

std::vector<std::string> unfoldedLines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!result.empty() && !line.empty() && line.front() == ' ') {
            result.back() += line.substr(1);
        } else if (!line.empty()) {
            result.push_back(line);
        }
    }
    return result;
}

std::vector<std::string> linesOf(const std::string& text, const std::string& name) {
    std::vector<std::string> result;
    for (const std::string& line : unfoldedLines(text)) {
        if (line.starts_with(name + ":") || line.starts_with(name + ";")) {
            result.push_back(line);
        }
    }
    return result;
}

class RepeatingFixture : public StoreFixture {
public:
    void place(const std::string& text) {
        std::filesystem::create_directories(root() / "chores");
        write(series, text);
        remake([](EventStore::Options&) {});
    }
    // The item files of the folder besides the series', by name.
    std::vector<std::filesystem::path> splitOff() const {
        std::vector<std::filesystem::path> result;
        for (const auto& entry : std::filesystem::directory_iterator(root() / "chores")) {
            if (entry.path().extension() == ".ics" && entry.path().filename() != "weekly.ics") {
                result.push_back(entry.path());
            }
        }
        return result;
    }
    std::string readPath(const std::filesystem::path& path) const {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::vector<StoreReminder> reminders() {
        return store().incompleteReminders(utc(2000, 1, 1), utc(2100, 1, 1), chores);
    }
};

struct CompleteCase {
    const char* name;
    std::string lines;                   // the VTODO's, before
    std::vector<std::string> seriesKept; // the lines of the series after it, in this form
    TimePoint nextDue;                   // when the series is due next
    std::vector<std::string> copyLines;  // lines the completed copy holds
};

void PrintTo(const CompleteCase& c, std::ostream* out) { *out << c.name; }

class CompleteRepetitionTest : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteRepetitionTest, TheSeriesMovesToItsNextRepetitionAndTheCompletedOneIsSplitOff) {
    const CompleteCase& c = GetParam();
    RepeatingFixture fixture;
    fixture.place(todo(c.lines));
    const std::string before = fixture.read(series);

    fixture.store().completeReminder(series);

    const std::string after = fixture.read(series);
    for (const std::string& line : c.seriesKept) {
        EXPECT_THAT(unfoldedLines(after), ::testing::Contains(line)) << after;
    }
    EXPECT_THAT(linesOf(after, "STATUS"), IsEmpty()) << "the series stays open";
    EXPECT_THAT(linesOf(after, "COMPLETED"), IsEmpty());
    EXPECT_THAT(after, HasSubstr("X-TODO-PROGRAM-LIST:Home\\, garden\r\n"));
    EXPECT_THAT(after, HasSubstr("UID:weekly-bins@example.com\r\n"));

    const auto copies = fixture.splitOff();
    ASSERT_EQ(copies.size(), 1U);
    const std::string copy = fixture.readPath(copies[0]);
    EXPECT_THAT(linesOf(copy, "RRULE"), IsEmpty()) << copy;
    EXPECT_THAT(linesOf(copy, "STATUS"), ElementsAre("STATUS:COMPLETED"));
    EXPECT_THAT(linesOf(copy, "PERCENT-COMPLETE"), ElementsAre("PERCENT-COMPLETE:100"));
    EXPECT_THAT(linesOf(copy, "UID"), Not(ElementsAre("UID:weekly-bins@example.com")));
    EXPECT_EQ(copies[0].filename().string(), linesOf(copy, "UID").at(0).substr(4) + ".ics");
    for (const std::string& line : c.copyLines) {
        EXPECT_THAT(unfoldedLines(copy), ::testing::Contains(line)) << copy;
    }
    EXPECT_THAT(copy, HasSubstr("X-TODO-PROGRAM-LIST:Home\\, garden\r\n"));

    // The store shows the series at its next repetition and nothing of the completed one.
    fixture.remake([](EventStore::Options&) {});
    const auto open = fixture.reminders();
    ASSERT_EQ(open.size(), 1U);
    EXPECT_EQ(open[0].itemIdentifier, std::string_view(series));
    EXPECT_EQ(open[0].dueTime, c.nextDue);
    EXPECT_NE(before, after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteRepetitionTest,
    ::testing::Values(
        // Due Tuesdays at 19:00 in Berlin, with no start.
        CompleteCase{"WeeklyDueInAZone",
                     "DUE;TZID=Europe/Berlin:20261215T190000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n",
                     {"DUE;TZID=Europe/Berlin:20261222T190000", "RRULE:FREQ=WEEKLY;BYDAY=TU"},
                     utc(2026, 12, 22, 18),
                     {"DUE;TZID=Europe/Berlin:20261215T190000"}},
        // The next repetition lies after the change to summer time: still 18:00 and 19:00 there.
        CompleteCase{"StartAndDueAcrossTheChangeToSummerTime",
                     "DTSTART;TZID=Europe/Berlin:20240326T180000\r\nDUE;TZID=Europe/Berlin:20240326T190000\r\n"
                     "RRULE:FREQ=WEEKLY\r\n",
                     {"DTSTART;TZID=Europe/Berlin:20240402T180000", "DUE;TZID=Europe/Berlin:20240402T190000"},
                     utc(2024, 4, 2, 17),
                     {"DTSTART;TZID=Europe/Berlin:20240326T180000", "DUE;TZID=Europe/Berlin:20240326T190000"}},
        // A counted series has one repetition fewer left once one is split off.
        CompleteCase{"ACountedSeriesCountsOneFewer",
                     "DTSTART:20240402T070000Z\r\nDUE:20240402T080000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n",
                     {"DTSTART:20240403T070000Z", "DUE:20240403T080000Z", "RRULE:FREQ=DAILY;COUNT=2"},
                     utc(2024, 4, 3, 8),
                     {"DUE:20240402T080000Z"}},
        // Dates stay dates, and an excluded day is passed over.
        CompleteCase{"DatesSkipAnExcludedDay",
                     "DTSTART;VALUE=DATE:20240402\r\nDUE;VALUE=DATE:20240403\r\nRRULE:FREQ=DAILY\r\n"
                     "EXDATE;VALUE=DATE:20240403\r\n",
                     {"DTSTART;VALUE=DATE:20240404", "DUE;VALUE=DATE:20240405", "EXDATE;VALUE=DATE:20240403"},
                     utc(2024, 4, 4, 22),
                     {"DTSTART;VALUE=DATE:20240402", "DUE;VALUE=DATE:20240403"}}));

TEST(RepeatingReminderTest, CompletingTheLastRepetitionCompletesTheSeries) {
    RepeatingFixture fixture;
    fixture.place(todo("DUE:20240402T080000Z\r\nRRULE:FREQ=DAILY;COUNT=1\r\n"));

    fixture.store().completeReminder(series);

    EXPECT_THAT(linesOf(fixture.read(series), "STATUS"), ElementsAre("STATUS:COMPLETED"));
    EXPECT_THAT(fixture.splitOff(), IsEmpty());
    fixture.remake([](EventStore::Options&) {});
    EXPECT_THAT(fixture.reminders(), IsEmpty());
}

TEST(RepeatingReminderTest, RemindMovesTheOneRepetitionAndTheSeriesComesBackNextWeek) {
    RepeatingFixture fixture;
    fixture.place(todo("DUE;TZID=Europe/Berlin:20261215T190000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n"
                       "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\nDESCRIPTION:Bins\r\nEND:VALARM\r\n"));
    const TimePoint tomorrow = utc(2026, 12, 16, 17, 30);

    fixture.store().setReminderDue(series, tomorrow);

    const std::string after = fixture.read(series);
    EXPECT_THAT(linesOf(after, "DUE"), ElementsAre("DUE;TZID=Europe/Berlin:20261222T190000")) << after;
    EXPECT_THAT(linesOf(after, "RRULE"), ElementsAre("RRULE:FREQ=WEEKLY;BYDAY=TU"));
    EXPECT_THAT(after, HasSubstr("TRIGGER:-PT30M\r\n")) << "the series keeps its own alarm";
    const auto copies = fixture.splitOff();
    ASSERT_EQ(copies.size(), 1U);
    const std::string copy = fixture.readPath(copies[0]);
    EXPECT_THAT(linesOf(copy, "RRULE"), IsEmpty()) << copy;
    EXPECT_THAT(linesOf(copy, "DUE"), ElementsAre("DUE;TZID=Europe/Berlin:20261216T183000"));
    EXPECT_THAT(linesOf(copy, "TRIGGER"), ElementsAre("TRIGGER;VALUE=DATE-TIME:20261216T173000Z"));
    EXPECT_THAT(linesOf(copy, "STATUS"), IsEmpty());

    fixture.remake([](EventStore::Options&) {});
    const auto open = fixture.reminders();
    ASSERT_EQ(open.size(), 2U);
    EXPECT_EQ(open[0].dueTime, tomorrow);
    EXPECT_EQ(open[0].title, std::string_view("Put the bins out"));
    EXPECT_FALSE(open[0].hasRecurrenceRules);
    EXPECT_EQ(open[1].itemIdentifier, std::string_view(series));
    EXPECT_EQ(open[1].dueTime, utc(2026, 12, 22, 18));
}

TEST(RepeatingReminderTest, WhenTheSeriesCannotBeWrittenTheSplitOffRepetitionGoesToo) {
    RepeatingFixture fixture;
    fixture.place(todo("DUE:20240402T080000Z\r\nRRULE:FREQ=DAILY\r\n"));
    const std::string theirs = todo("DUE:20240402T080000Z\r\nRRULE:FREQ=DAILY;COUNT=9\r\n");
    fixture.remake([&](EventStore::Options& options) {
        // Another program writes the file while the store replaces it.
        options.writeStepHook = [&](WriteStep step) {
            if (step == WriteStep::synced) {
                fixture.write(series, theirs);
            }
        };
    });

    EXPECT_THROW(fixture.store().completeReminder(series), StoreError);

    EXPECT_EQ(fixture.read(series), theirs);
    EXPECT_THAT(fixture.splitOff(), IsEmpty());
}

TEST(RepeatingReminderTest, TodomanAndIcalendarReadTheSeriesOpenAndTheRepetitionDone) {
    if (::access("/usr/bin/todoman", X_OK) != 0) {
        GTEST_SKIP() << "todoman is not installed (scripts/setup installs it)";
    }
    RepeatingFixture fixture;
    fixture.place(todo("DTSTART;TZID=Europe/Berlin:20261215T180000\r\nDUE;TZID=Europe/Berlin:20261215T190000\r\n"
                       "RRULE:FREQ=WEEKLY;BYDAY=TU\r\n"));
    fixture.store().completeReminder(series);

    const std::filesystem::path config = fixture.root() / ".todoman.py";
    std::ofstream(config) << "path = \"" << (fixture.root() / "chores").string() << "\"\ncache_path = \""
                          << (fixture.root() / ".todoman.sqlite3").string()
                          << "\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\ndefault_list = \"chores\"\n";
    const auto todoman = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"/usr/bin/todoman", "--config", config.string()});
        return runProgram(arguments);
    };
    const std::string open = todoman({"list"});
    EXPECT_THAT(open, HasSubstr("2026-12-22 19:00 ⟳Put the bins out")) << open;
    EXPECT_THAT(open, Not(HasSubstr("2026-12-15")));
    const std::string done = todoman({"list", "--status", "COMPLETED"});
    EXPECT_THAT(done, HasSubstr("[X]")) << done;
    EXPECT_THAT(done, HasSubstr("2026-12-15 19:00 Put the bins out")) << done;

    if (!std::filesystem::exists("/usr/lib/python3/dist-packages/icalendar/__init__.py")) {
        GTEST_SKIP() << "python3-icalendar is not installed (scripts/setup installs it)";
    }
    const std::string copy =
        runProgram({"/usr/bin/python3", VANTOR_ICAL_VALUES_SCRIPT, fixture.splitOff().at(0).string()});
    EXPECT_THAT(copy, HasSubstr("VTODO\tSTATUS\tCOMPLETED\t"));
    EXPECT_THAT(copy, HasSubstr("VTODO\tDUE\t20261215T190000\tTZID=Europe/Berlin"));
    EXPECT_THAT(copy, Not(HasSubstr("RRULE")));
    const std::string kept =
        runProgram({"/usr/bin/python3", VANTOR_ICAL_VALUES_SCRIPT, (fixture.root() / series).string()});
    EXPECT_THAT(kept, HasSubstr("VTODO\tDTSTART\t20261222T180000\tTZID=Europe/Berlin"));
    EXPECT_THAT(kept, HasSubstr("VTODO\tRRULE\tFREQ=WEEKLY;BYDAY=TU\t"));
}

} // namespace
} // namespace vantor::store::testing
