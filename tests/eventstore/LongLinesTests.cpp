// Items holding a line longer than the store reads whole (an inline attachment, a huge
// description): the item is shown without the whole of that line, and an answer keeps the line
// byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::optional<std::vector<std::string>> invites = std::vector<std::string>{"invites"};

// Base64 of `bytes` bytes of a repeating pattern.
std::string base64(std::size_t bytes) {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    result.reserve(bytes / 3 * 4 + 4);
    for (std::size_t i = 0; i + 3 <= bytes; i += 3) {
        const unsigned value = static_cast<unsigned>((i * 7919U) & 0xFFFFFFU);
        for (int shift = 18; shift >= 0; shift -= 6) {
            result.push_back(alphabet[(value >> static_cast<unsigned>(shift)) & 0x3FU]);
        }
    }
    return result;
}

// A content line folded as Outlook folds it: 74 octets, then CRLF and a space.
std::string folded(const std::string& line) {
    std::string result;
    for (std::size_t at = 0; at < line.size(); at += 74) {
        result += (at == 0 ? "" : " ") + line.substr(at, 74) + "\r\n";
    }
    return result;
}

std::string outlookInvitation(const std::string& attach) {
    return "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nPRODID:Microsoft Exchange Server 2010\r\nVERSION:2.0\r\n"
           "BEGIN:VEVENT\r\nORGANIZER;CN=Boss:mailto:boss@example.com\r\n"
           "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;CN=Me:mailto:me@example.com\r\n"
           "DESCRIPTION;LANGUAGE=en-US:The slides are attached.\\n\r\n"
           "UID:040000008200E00074C5B7101A82E0080000000010\r\n"
           "SUMMARY;LANGUAGE=en-US:Budget review\r\n"
           "DTSTART:20240410T090000Z\r\nDTEND:20240410T100000Z\r\nDTSTAMP:20240401T120000Z\r\n"
           "LOCATION;LANGUAGE=en-US:Room 4\r\n" +
           folded(attach) + "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

class LongLineFixture : public StoreFixture {
public:
    void place(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root() / "invites");
        write("invites/addresses", "me@example.com\n");
        write("invites/" + name, text);
        remake([](EventStore::Options&) {});
    }
};

TEST(LongLinesTest, AnInvitationWithAnInlineAttachmentIsShownAndItsAnswerKeepsTheAttachment) {
    LongLineFixture fixture;
    const std::string attach = "ATTACH;ENCODING=BASE64;VALUE=BINARY;X-FILENAME=slides.pptx:" + base64(900 * 1024);
    ASSERT_GT(attach.size(), 1024U * 1024U);
    const std::string text = outlookInvitation(attach);
    fixture.place("budget.ics", text);

    const auto events = fixture.store().events(utc(2024, 4, 10), utc(2024, 4, 11), invites);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].title(), std::string_view("Budget review"));
    EXPECT_EQ(events[0].notes().value_or(Text()), std::string_view("The slides are attached.\n"));
    EXPECT_THAT(fixture.warnings(), Contains(HasSubstr("ATTACH")));

    fixture.store().setParticipantStatus("invites/budget.ics", utc(2024, 4, 10, 9), ParticipantStatus::accepted);

    const std::string answered = fixture.read("invites/budget.ics");
    EXPECT_THAT(answered, HasSubstr(folded(attach))) << "the attachment, folds and all, as it was";
    EXPECT_THAT(answered, HasSubstr("PARTSTAT=ACCEPTED"));
    fixture.remake([](EventStore::Options&) {});
    const auto after = fixture.store().events(utc(2024, 4, 10), utc(2024, 4, 11), invites);
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ((*after[0].attendees())[0].participantStatus, ParticipantStatus::accepted);
    if (::access("/usr/bin/khal", X_OK) == 0) {
        EXPECT_THAT(khalList(fixture.root(), fixture.root() / "invites", "2024-04-10", "2024-04-11"),
                    HasSubstr("2024-04-10 11:00 Budget review"));
    }

    if (::access("/usr/bin/python3", X_OK) != 0 ||
        !std::filesystem::exists("/usr/lib/python3/dist-packages/icalendar/__init__.py")) {
        GTEST_SKIP() << "python3-icalendar is not installed (scripts/setup installs it)";
    }
    const std::string read =
        runProgram({"/usr/bin/python3", VANTOR_ICAL_VALUES_SCRIPT, (fixture.root() / "invites/budget.ics").string()});
    EXPECT_THAT(read, HasSubstr("VEVENT\tATTACH\t" + attach.substr(attach.find(':') + 1) + "\t"));
    EXPECT_THAT(read, HasSubstr("PARTSTAT=ACCEPTED"));
}

TEST(LongLinesTest, ADescriptionOverTheLimitIsShownCutAndKeptWholeOnAnAnswer) {
    LongLineFixture fixture;
    std::string notes;
    while (notes.size() < 1100U * 1024U) {
        notes += "Agenda item\\, with details – ";
    }
    const std::string description = "DESCRIPTION:" + notes;
    const std::string text = "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
                             "BEGIN:VEVENT\r\nDTSTART:20240410T120000Z\r\nDTEND:20240410T130000Z\r\n"
                             "DTSTAMP:20240402T080000Z\r\nORGANIZER:mailto:ann@example.net\r\nUID:long@google.com\r\n"
                             "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\n" +
                             folded(description) + "SUMMARY:Offsite\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    fixture.place("offsite.ics", text);

    const auto events = fixture.store().events(utc(2024, 4, 10), utc(2024, 4, 11), invites);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].title(), std::string_view("Offsite"));
    const std::string shown(events[0].notes().value_or(Text()).str());
    EXPECT_THAT(shown, StartsWith("Agenda item, with details – Agenda item, with details"));
    EXPECT_LE(shown.size(), 64U * 1024U);
    EXPECT_GE(shown.size(), 60U * 1024U);

    fixture.store().setParticipantStatus("invites/offsite.ics", utc(2024, 4, 10, 12), ParticipantStatus::declined);

    const std::string answered = fixture.read("invites/offsite.ics");
    EXPECT_THAT(answered, HasSubstr(folded(description)));
    EXPECT_THAT(answered, HasSubstr("PARTSTAT=DECLINED"));
}

TEST(LongLinesTest, AReminderWithAHugeDescriptionIsShown) {
    LongLineFixture fixture;
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Some todo program//EN\r\nBEGIN:VTODO\r\n"
                             "UID:huge@example.com\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Read the report\r\n"
                             "DUE:20240410T120000Z\r\nDESCRIPTION:" +
                             std::string(1200 * 1024, 'x') + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    fixture.place("report.ics", text);

    const auto reminders = fixture.store().incompleteReminders(utc(2024, 4, 10), utc(2024, 4, 11), invites);
    ASSERT_EQ(reminders.size(), 1U);
    EXPECT_EQ(reminders[0].title, std::string_view("Read the report"));

    fixture.store().completeReminder("invites/report.ics");
    EXPECT_THAT(fixture.read("invites/report.ics"), HasSubstr("DESCRIPTION:" + std::string(1200 * 1024, 'x') + "\r\n"));
    fixture.remake([](EventStore::Options&) {});
    EXPECT_TRUE(fixture.store().incompleteReminders(utc(2024, 4, 10), utc(2024, 4, 11), invites).empty());
}

} // namespace
} // namespace vantor::store::testing
