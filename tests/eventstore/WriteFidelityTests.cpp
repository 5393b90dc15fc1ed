// What a write leaves in the file: valid iCalendar, the new values, fresh revision stamps, and
// every line it did not have to change exactly as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/eventstore/StoreError.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string item = "home/mixed/item.ics";

std::string todo(const std::string& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Fixtures//EN\r\nBEGIN:VTODO\r\n"
           "UID:item@example.com\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Item\r\n" +
           lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

std::string invitation(const std::string& calendarLines, const std::string& eventLines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Fixtures//EN\r\n" + calendarLines +
           "BEGIN:VEVENT\r\nUID:review@example.com\r\nDTSTAMP:20240101T000000Z\r\n"
           "LAST-MODIFIED:20240102T000000Z\r\nDTSTART:20240327T130000Z\r\nDTEND:20240327T140000Z\r\n"
           "SUMMARY:Review\r\nORGANIZER:mailto:ann@example.com\r\n"
           "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\n" +
           eventLines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

const TimePoint reviewStart = utc(2024, 3, 27, 13);

// The content lines of a text, unfolded, without their line endings.
std::vector<std::string> lines(const std::string& text) {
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

// The one line of a property (its name followed by ":" or ";"), or none.
std::optional<std::string> lineOf(const std::string& text, const std::string& name) {
    std::optional<std::string> found;
    for (const std::string& line : lines(text)) {
        if (line.starts_with(name + ":") || line.starts_with(name + ";")) {
            EXPECT_FALSE(found) << "two " << name << " lines in\n" << text;
            found = line;
        }
    }
    return found;
}

// The physical lines of `after` that `before` does not have, byte for byte (line endings and
// folds included).
std::vector<std::string> newPhysicalLines(const std::string& before, const std::string& after) {
    const auto split = [](const std::string& text) {
        std::multiset<std::string> result;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size() - 1);
            result.insert(text.substr(at, end + 1 - at));
            at = end + 1;
        }
        return result;
    };
    const auto old = split(before);
    const auto now = split(after);
    std::vector<std::string> added;
    std::set_difference(now.begin(), now.end(), old.begin(), old.end(), std::back_inserter(added));
    return added;
}

class WriteFixture : public StoreFixture {
public:
    // Puts `text` in place of the item's file and reads the folders again.
    void place(const std::string& text) {
        write(item, text);
        remake([](EventStore::Options&) {});
    }
};

struct DueCase {
    const char* name;
    std::string lines;   // of the VTODO, before the write
    TimePoint due;       // the new due time
    std::string dtstart; // the DTSTART line expected after it; empty for none
    std::string dueLine; // the DUE line expected after it
};

void PrintTo(const DueCase& c, std::ostream* out) { *out << c.name; }

class ReminderDueTest : public ::testing::TestWithParam<DueCase> {};

// The DUE takes the new time and stays later than DTSTART, of the same value type (RFC 5545
// 3.8.2.3): when the new due time is not after the start, the start moves by as much as the due
// time did; a start with nothing to measure that by goes.
TEST_P(ReminderDueTest, ANewDueTimeIsWrittenAsATimeAndKeepsTheReminderValid) {
    const DueCase& c = GetParam();
    WriteFixture fixture;
    fixture.place(todo(c.lines));

    fixture.store().setReminderDue(item, c.due);

    const std::string text = fixture.read(item);
    EXPECT_EQ(lineOf(text, "DUE").value_or("none"), c.dueLine) << text;
    EXPECT_EQ(lineOf(text, "DTSTART").value_or(""), c.dtstart) << text;
    EXPECT_FALSE(lineOf(text, "DURATION")) << "DUE and DURATION never stand together";
    EXPECT_THAT(text, HasSubstr("TRIGGER;VALUE=DATE-TIME:"));
    if (!c.dtstart.empty()) {
        // Both are UTC times in these cases, which compare as text.
        EXPECT_LT(c.dtstart.substr(c.dtstart.find(':')), c.dueLine.substr(c.dueLine.find(':')));
    }
    // Read back: a reminder with a time of day, due when asked.
    const auto reminders = fixture.store().incompleteReminders(
        c.due - std::chrono::hours(1), c.due + std::chrono::hours(1), std::vector<std::string>{"home/mixed"});
    const auto found = std::find_if(reminders.begin(), reminders.end(),
                                    [](const StoreReminder& r) { return r.itemIdentifier == std::string_view(item); });
    ASSERT_NE(found, reminders.end());
    EXPECT_EQ(found->dueTime, c.due);
    EXPECT_TRUE(found->due.hour.has_value()) << "not an all-day reminder";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderDueTest,
    ::testing::Values(
        DueCase{"DueBeforeTheStartMovesTheStartAlong", "DTSTART:20261214T150000Z\r\nDUE:20261214T160000Z\r\n",
                utc(2026, 12, 14, 4, 52), "DTSTART:20261214T035200Z", "DUE:20261214T045200Z"},
        DueCase{"DueAfterTheStartLeavesTheStart", "DTSTART:20261214T150000Z\r\nDUE:20261214T160000Z\r\n",
                utc(2026, 12, 15, 9), "DTSTART:20261214T150000Z", "DUE:20261215T090000Z"},
        DueCase{"DueAtTheStartMovesTheStartAlong", "DTSTART:20261214T150000Z\r\nDUE:20261214T160000Z\r\n",
                utc(2026, 12, 14, 15), "DTSTART:20261214T140000Z", "DUE:20261214T150000Z"},
        DueCase{"StartWithDurationBecomesStartWithDue", "DTSTART:20261214T150000Z\r\nDURATION:PT2H\r\n",
                utc(2026, 12, 14, 4, 52), "DTSTART:20261214T025200Z", "DUE:20261214T045200Z"},
        DueCase{"AStartWithNothingToMeasureByGoes", "DTSTART:20261214T150000Z\r\n", utc(2026, 12, 14, 4, 52), "",
                "DUE:20261214T045200Z"},
        DueCase{"DateOnlyDueBecomesATime", "DUE;VALUE=DATE:20261214\r\n", utc(2026, 12, 15, 5, 52), "",
                "DUE:20261215T055200Z"},
        // Midnight of 13 December in Berlin is 23:00 UTC the day before.
        DueCase{"DateOnlyStartBecomesATimeWithTheDue", "DTSTART;VALUE=DATE:20261213\r\nDUE;VALUE=DATE:20261214\r\n",
                utc(2026, 12, 14, 10), "DTSTART:20261212T230000Z", "DUE:20261214T100000Z"},
        DueCase{"DateOnlyStartAfterTheNewDueMovesAlong", "DTSTART;VALUE=DATE:20261214\r\nDUE;VALUE=DATE:20261215\r\n",
                utc(2026, 12, 13, 10), "DTSTART:20261212T100000Z", "DUE:20261213T100000Z"},
        DueCase{"AZonedDueKeepsItsZone",
                "DTSTART;TZID=Europe/Berlin:20261214T150000\r\n"
                "DUE;TZID=Europe/Berlin:20261214T160000\r\n",
                utc(2026, 12, 14, 4, 52), "DTSTART;TZID=Europe/Berlin:20261214T045200",
                "DUE;TZID=Europe/Berlin:20261214T055200"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EventStoreStampTest, AnsweringStampsTheEventItChanged) {
    WriteFixture fixture;
    fixture.remake([](EventStore::Options&) {});
    fixture.write("work/team/review.ics", invitation("", ""));
    fixture.remake([](EventStore::Options&) {});

    fixture.store().setParticipantStatus("work/team/review.ics", reviewStart, ParticipantStatus::accepted);

    const std::string text = fixture.read("work/team/review.ics");
    EXPECT_EQ(lineOf(text, "LAST-MODIFIED"), "LAST-MODIFIED:20240402T093000Z") << text;
    EXPECT_EQ(lineOf(text, "DTSTAMP"), "DTSTAMP:20240402T093000Z") << "without METHOD, DTSTAMP is the revision";
}

TEST(EventStoreStampTest, AnInvitationWithAMethodKeepsItsDtstamp) {
    WriteFixture fixture;
    fixture.write("work/team/review.ics", invitation("METHOD:REQUEST\r\n", ""));
    fixture.remake([](EventStore::Options&) {});

    fixture.store().setParticipantStatus("work/team/review.ics", reviewStart, ParticipantStatus::declined);

    const std::string text = fixture.read("work/team/review.ics");
    EXPECT_EQ(lineOf(text, "LAST-MODIFIED"), "LAST-MODIFIED:20240402T093000Z");
    EXPECT_EQ(lineOf(text, "DTSTAMP"), "DTSTAMP:20240101T000000Z") << "with METHOD it tells when the object was sent";
}

TEST(EventStoreStampTest, AnsweringOneOccurrenceStampsOnlyItsOverride) {
    StoreFixture fixture;
    fixture.store().setParticipantStatus("work/team/weekly.ics", utc(2024, 4, 8, 8), ParticipantStatus::accepted);
    const std::string text = fixture.read("work/team/weekly.ics");
    const auto override = text.find("RECURRENCE-ID;TZID=Europe/Berlin:20240408T100000");
    ASSERT_NE(override, std::string::npos);
    const std::string overrideText = text.substr(text.rfind("BEGIN:VEVENT", override));
    EXPECT_THAT(overrideText.substr(0, overrideText.find("END:VEVENT")), HasSubstr("LAST-MODIFIED:20240402T093000Z"));
    EXPECT_EQ(text.find("LAST-MODIFIED"), text.rfind("LAST-MODIFIED")) << "the master is not touched";
    EXPECT_EQ(text.find("DTSTAMP:20240402T093000Z"), text.rfind("DTSTAMP:20240402T093000Z"));
    EXPECT_NE(text.find("DTSTAMP:20240101T000000Z"), text.rfind("DTSTAMP:20240101T000000Z"))
        << "the master and the other override keep theirs";
}

TEST(EventStoreStampTest, ReminderWritesStampTheReminder) {
    const std::vector<std::pair<const char*, std::function<void(EventStore&)>>> writes{
        {"complete", [](EventStore& s) { s.completeReminder(item); }},
        {"due", [](EventStore& s) { s.setReminderDue(item, utc(2024, 4, 20, 9)); }},
    };
    for (const auto& [name, write] : writes) {
        WriteFixture fixture;
        fixture.place(todo("DUE:20240415T090000Z\r\nLAST-MODIFIED:20240101T000000Z\r\n"));
        write(fixture.store());
        const std::string text = fixture.read(item);
        EXPECT_EQ(lineOf(text, "LAST-MODIFIED"), "LAST-MODIFIED:20240402T093000Z") << name;
        EXPECT_EQ(lineOf(text, "DTSTAMP"), "DTSTAMP:20240402T093000Z") << name;
    }
}

// Lines libical would rewrite in its own way although nothing about them changed: escapes it
// does not need, numbers it writes with six decimals, values it leaves empty, folds.
const std::string untouchedLines = "X-PLAIN:a\\,b\r\n"
                                   "X-SEMI;X-P=\"q;r\":a\\;b\\nc\r\n"
                                   "GEO:37.386013;-122.082932\r\n"
                                   "X-ALT-DESC;FMTTYPE=text/html:<p>Taxes\\, forms\\; receipts</p>\r\n"
                                   "X-SYNC-TOKEN:\r\n"
                                   "LOCATION:\r\n"
                                   "URL:\r\n"
                                   "CATEGORIES:\r\n"
                                   "description:A long description that a program folded at a width of its own, so\r\n"
                                   "  that the second line starts with two blanks.\r\n"
                                   "CATEGORIES:Home\\,Garden,Work\r\n";

TEST(EventStoreFidelityTest, AnsweringChangesOnlyTheLinesItMust) {
    WriteFixture fixture;
    const std::string before =
        invitation("X-WR-CALDESC:\r\nX-WR-CALNAME:Team\\, all of us\r\n", untouchedLines + "GEO:1.5;2\r\n");
    fixture.write("work/team/review.ics", before);
    fixture.remake([](EventStore::Options&) {});

    fixture.store().setParticipantStatus("work/team/review.ics", reviewStart, ParticipantStatus::accepted);

    const std::string after = fixture.read("work/team/review.ics");
    EXPECT_THAT(newPhysicalLines(before, after),
                ::testing::UnorderedElementsAre("DTSTAMP:20240402T093000Z\r\n", "LAST-MODIFIED:20240402T093000Z\r\n",
                                                "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\r\n"))
        << after;
    EXPECT_EQ(lines(after).size(), lines(before).size());
}

TEST(EventStoreFidelityTest, ReminderWritesChangeOnlyTheLinesTheyMust) {
    WriteFixture fixture;
    const std::string before = todo("DUE:20240415T090000Z\r\n" + untouchedLines);
    fixture.place(before);

    fixture.store().completeReminder(item);

    EXPECT_THAT(newPhysicalLines(before, fixture.read(item)),
                ::testing::UnorderedElementsAre("DTSTAMP:20240402T093000Z\r\n", "LAST-MODIFIED:20240402T093000Z\r\n",
                                                "STATUS:COMPLETED\r\n", "COMPLETED:20240402T093000Z\r\n",
                                                "PERCENT-COMPLETE:100\r\n"));
}

TEST(EventStoreFidelityTest, AnEmptyTitleStaysEmptyAndTheAlarmSaysReminder) {
    WriteFixture fixture;
    std::string before = todo("DUE:20240415T090000Z\r\n");
    before.replace(before.find("SUMMARY:Item"), 12, "SUMMARY:");
    fixture.place(before);

    fixture.store().setReminderDue(item, utc(2024, 4, 20, 9));

    const std::string after = fixture.read(item);
    EXPECT_THAT(after, HasSubstr("\r\nSUMMARY:\r\n"));
    EXPECT_THAT(after, HasSubstr("\r\nDESCRIPTION:Reminder\r\n"));
}

TEST(EventStoreFidelityTest, AFileWithPlainLineEndingsKeepsThem) {
    WriteFixture fixture;
    std::string before = todo("DUE:20240415T090000Z\r\nX-PLAIN:a\\,b\r\n");
    std::erase(before, '\r');
    fixture.place(before);

    fixture.store().completeReminder(item);

    const std::string after = fixture.read(item);
    EXPECT_EQ(after.find('\r'), std::string::npos);
    EXPECT_THAT(after, HasSubstr("\nX-PLAIN:a\\,b\nSTATUS:COMPLETED\n"));
}

TEST(EventStoreFidelityTest, ARefusalSaysInPlainWordsWhatWouldBeLost) {
    struct Case {
        const char* name;
        std::string lines;
        std::string named; // what the message names
    };
    const std::vector<Case> cases{
        {"component", "BEGIN:VLOCATION\r\nUID:room-1\r\nNAME:Room 1\r\nEND:VLOCATION\r\n", "a section \"VLOCATION\""},
        {"nested section", "BEGIN:X-NOTES\r\nX-TEXT:kept\r\nEND:X-NOTES\r\n", "a section \"X-NOTES\""},
        {"property", "RRULE:FREQ=WEEKLY;X-EXTRA=1\r\n", "the line \"RRULE\""},
    };
    for (const Case& c : cases) {
        WriteFixture fixture;
        const std::string before = todo("DUE:20240415T090000Z\r\n" + c.lines);
        fixture.place(before);
        try {
            fixture.store().completeReminder(item);
            ADD_FAILURE() << c.name << ": the write went through";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.code(), StoreError::Code::wouldLoseContent) << c.name;
            const std::string message = error.what();
            EXPECT_THAT(message, HasSubstr(c.named)) << c.name;
            EXPECT_THAT(message, HasSubstr("The file is unchanged.")) << c.name;
            EXPECT_THAT(message, HasSubstr(item)) << c.name;
            EXPECT_THAT(message, Not(HasSubstr("VCALENDAR/"))) << c.name;
        }
        EXPECT_EQ(fixture.read(item), before) << c.name;
    }
}

} // namespace
} // namespace vantor::store::testing
