// Invitations in the shapes that Google, iCloud and Outlook/Exchange write them: who the user
// is among the attendees, which lines an answer changes, and what a new override copies. The
// written files are read back by Python's icalendar and checked by value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// One property as Python's icalendar reads it.
struct ReadProperty {
    std::string component;
    std::string name;
    std::string value;  // text values unescaped
    std::string params; // NAME=VALUE joined by ";", sorted
};

bool hasPythonIcalendar() {
    return ::access("/usr/bin/python3", X_OK) == 0 &&
           std::filesystem::exists("/usr/lib/python3/dist-packages/icalendar/__init__.py");
}

std::vector<ReadProperty> readByIcalendar(const std::filesystem::path& file) {
    const std::string printed = runProgram({"/usr/bin/python3", VANTOR_ICAL_VALUES_SCRIPT, file.string()});
    std::vector<ReadProperty> result;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) {
            fields.push_back(field);
        }
        fields.resize(4);
        result.push_back(ReadProperty{fields[0], fields[1], fields[2], fields[3]});
    }
    return result;
}

// The values of one property in the components of one name, in file order.
std::vector<ReadProperty> propertiesOf(const std::vector<ReadProperty>& read, const std::string& component,
                                       const std::string& name) {
    std::vector<ReadProperty> result;
    for (const ReadProperty& property : read) {
        if (property.component == component && property.name == name) {
            result.push_back(property);
        }
    }
    return result;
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

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> result;
    for (const std::string& line : unfoldedLines(text)) {
        if (line.starts_with(start)) {
            result.push_back(line);
        }
    }
    return result;
}

const std::optional<std::vector<std::string>> invites = std::vector<std::string>{"invites"};

std::string listedByKhal(const StoreFixture& fixture, const std::string& from, const std::string& to) {
    return khalList(fixture.root(), fixture.root() / "invites", from, to);
}

// A calendar folder of invitations whose `addresses` name two of the user's addresses.
class InvitationFixture : public StoreFixture {
public:
    InvitationFixture() {
        std::filesystem::create_directories(root() / "invites");
        write("invites/addresses", "me@example.com\nmailto:Me@Example.org\n");
    }
    void place(const std::string& name, const std::string& text) {
        write("invites/" + name, text);
        remake([](EventStore::Options&) {});
    }
};

// Google Calendar's invitation to both of the user's addresses.
const std::string googleInvitation =
    "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\nCALSCALE:GREGORIAN\r\n"
    "METHOD:REQUEST\r\nBEGIN:VEVENT\r\nDTSTART:20240410T120000Z\r\nDTEND:20240410T130000Z\r\n"
    "DTSTAMP:20240402T080000Z\r\nORGANIZER;CN=Ann Other:mailto:ann@example.net\r\n"
    "UID:4k2v0s1b7u5q2h8m3j6n9p1r4t@google.com\r\n"
    "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE\r\n"
    " ;CN=Ann Other;X-NUM-GUESTS=0:mailto:ann@example.net\r\n"
    "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=\r\n"
    " TRUE;CN=me@example.com;X-NUM-GUESTS=0:mailto:me@example.com\r\n"
    "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=\r\n"
    " TRUE;CN=Me at work;X-NUM-GUESTS=0:mailto:me@example.org\r\n"
    "CREATED:20240402T075900Z\r\nDESCRIPTION:Quarterly planning\r\nLAST-MODIFIED:20240402T080000Z\r\n"
    "LOCATION:\r\nSEQUENCE:0\r\nSTATUS:CONFIRMED\r\nSUMMARY:Planning\r\nTRANSP:OPAQUE\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// iCloud names attendees by a urn:uuid and gives the address in EMAIL.
const std::string icloudInvitation =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.4//EN\r\nCALSCALE:GREGORIAN\r\n"
    "BEGIN:VEVENT\r\nUID:6D1C5B3A-1F7E-4B8E-9C2D-0A1B2C3D4E5F\r\nDTSTAMP:20240402T080000Z\r\n"
    "CREATED:20240402T075900Z\r\nDTSTART:20240411T150000Z\r\nDTEND:20240411T160000Z\r\nSEQUENCE:0\r\n"
    "SUMMARY:Coffee\r\n"
    "ORGANIZER;CN=\"Ann Other\";EMAIL=\"ann@icloud.com\";SCHEDULE-AGENT=SERVER:urn:uuid:\r\n"
    " 10000000-0000-4000-8000-000000000001\r\n"
    "ATTENDEE;CN=\"Ann Other\";CUTYPE=INDIVIDUAL;EMAIL=\"ann@icloud.com\";PARTSTAT=ACCE\r\n"
    " PTED;ROLE=CHAIR:urn:uuid:10000000-0000-4000-8000-000000000001\r\n"
    "ATTENDEE;CN=\"Me\";CUTYPE=INDIVIDUAL;EMAIL=\"ME@example.com\";PARTSTAT=NEEDS-ACTI\r\n"
    " ON;ROLE=REQ-PARTICIPANT;RSVP=TRUE;SCHEDULE-STATUS=1.2:urn:uuid:20000000-0000-\r\n"
    " 4000-8000-000000000002\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

TEST(InvitationShapesTest, AnAnswerIsWrittenForEveryAddressOfTheUserThatIsInvited) {
    InvitationFixture fixture;
    fixture.place("google.ics", googleInvitation);
    const auto events = fixture.store().events(utc(2024, 4, 10), utc(2024, 4, 11), invites);
    ASSERT_EQ(events.size(), 1U);
    ASSERT_TRUE(events[0].attendees());
    EXPECT_TRUE((*events[0].attendees())[1].isCurrentUser);
    EXPECT_TRUE((*events[0].attendees())[2].isCurrentUser);

    fixture.store().setParticipantStatus("invites/google.ics", utc(2024, 4, 10, 12), ParticipantStatus::accepted);

    const std::string text = fixture.read("invites/google.ics");
    // Ann's line, folded as Google folds it, stays as it was.
    EXPECT_THAT(text, HasSubstr("ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE\r\n"
                                " ;CN=Ann Other;X-NUM-GUESTS=0:mailto:ann@example.net\r\n"));
    if (!hasPythonIcalendar()) {
        GTEST_SKIP() << "python3-icalendar is not installed (scripts/setup installs it)";
    }
    const auto attendees = propertiesOf(readByIcalendar(fixture.root() / "invites/google.ics"), "VEVENT", "ATTENDEE");
    ASSERT_EQ(attendees.size(), 3U);
    for (const ReadProperty& attendee : attendees) {
        EXPECT_THAT(attendee.params, HasSubstr("PARTSTAT=ACCEPTED")) << attendee.value;
    }
    EXPECT_EQ(attendees[1].value, "mailto:me@example.com");
    EXPECT_EQ(attendees[2].value, "mailto:me@example.org");
}

TEST(InvitationShapesTest, AnICloudAttendeeIsTheUserByTheAddressInItsEmailParameter) {
    InvitationFixture fixture;
    fixture.place("icloud.ics", icloudInvitation);
    const auto events = fixture.store().events(utc(2024, 4, 11), utc(2024, 4, 12), invites);
    ASSERT_EQ(events.size(), 1U);
    ASSERT_TRUE(events[0].attendees());
    ASSERT_EQ(events[0].attendees()->size(), 2U);
    EXPECT_FALSE((*events[0].attendees())[0].isCurrentUser);
    EXPECT_TRUE((*events[0].attendees())[1].isCurrentUser);
    EXPECT_EQ((*events[0].attendees())[1].participantStatus, ParticipantStatus::pending);

    fixture.store().setParticipantStatus("invites/icloud.ics", utc(2024, 4, 11, 15), ParticipantStatus::declined);

    fixture.remake([](EventStore::Options&) {});
    const auto answered = fixture.store().events(utc(2024, 4, 11), utc(2024, 4, 12), invites);
    ASSERT_EQ(answered.size(), 1U);
    EXPECT_EQ((*answered[0].attendees())[1].participantStatus, ParticipantStatus::declined);
    EXPECT_EQ((*answered[0].attendees())[0].participantStatus, ParticipantStatus::accepted);
    if (!hasPythonIcalendar()) {
        GTEST_SKIP() << "python3-icalendar is not installed (scripts/setup installs it)";
    }
    const auto attendees = propertiesOf(readByIcalendar(fixture.root() / "invites/icloud.ics"), "VEVENT", "ATTENDEE");
    ASSERT_EQ(attendees.size(), 2U);
    EXPECT_THAT(attendees[0].params, HasSubstr("PARTSTAT=ACCEPTED"));
    EXPECT_THAT(attendees[1].params, HasSubstr("PARTSTAT=DECLINED"));
    EXPECT_THAT(attendees[1].params, HasSubstr("EMAIL=ME@example.com"));
    EXPECT_EQ(attendees[1].value, "urn:uuid:20000000-0000-4000-8000-000000000002");
}

// A weekly Exchange series as Outlook sends it, with the markers Exchange adds.
const std::string exchangeSeries =
    "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nPRODID:Microsoft Exchange Server 2010\r\nVERSION:2.0\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\nBEGIN:STANDARD\r\nDTSTART:16010101T030000\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\n"
    "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nORGANIZER;CN=Boss:mailto:boss@example.com\r\n"
    "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;CN=Me:mailto:me@\r\n example.com\r\n"
    "DESCRIPTION;LANGUAGE=en-US:Weekly sync\\n\r\n"
    "RRULE:FREQ=WEEKLY;UNTIL=20240501T080000Z;INTERVAL=1;BYDAY=WE;WKST=MO\r\n"
    "UID:040000008200E00074C5B7101A82E00800000000D0A1B2C3D4E5DA01000000000000000010\r\n 000000ABCDEF\r\n"
    "SUMMARY;LANGUAGE=en-US:Weekly sync\r\n"
    "DTSTART;TZID=W. Europe Standard Time:20240403T100000\r\n"
    "DTEND;TZID=W. Europe Standard Time:20240403T103000\r\n"
    "CLASS:PUBLIC\r\nPRIORITY:5\r\nDTSTAMP:20240401T120000Z\r\nTRANSP:OPAQUE\r\nSTATUS:CONFIRMED\r\n"
    "SEQUENCE:0\r\nLOCATION;LANGUAGE=en-US:Room 1\\, Building 2\r\n"
    "X-MICROSOFT-CDO-APPT-SEQUENCE:0\r\nX-MICROSOFT-CDO-OWNERAPPTID:2121234567\r\n"
    "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\r\nX-MICROSOFT-CDO-INTENDEDSTATUS:BUSY\r\n"
    "X-MICROSOFT-CDO-ALLDAYEVENT:FALSE\r\nX-MICROSOFT-CDO-IMPORTANCE:1\r\nX-MICROSOFT-CDO-INSTTYPE:1\r\n"
    "X-MICROSOFT-DONOTFORWARDMEETING:FALSE\r\nX-MICROSOFT-DISALLOW-COUNTER:FALSE\r\n"
    "X-MICROSOFT-LOCATIONS:[ { \"DisplayName\" : \"Room 1, Building 2\", \"LocationAnnotati\r\n"
    " on\" : \"\", \"LocationSource\" : 0, \"Unresolved\" : false, \"LocationUri\" : \"\" \r\n"
    " } ]\r\n"
    "BEGIN:VALARM\r\nDESCRIPTION:REMINDER\r\nTRIGGER;RELATED=START:-PT15M\r\nACTION:DISPLAY\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

TEST(InvitationShapesTest, ANewOverrideOfAnExchangeSeriesCopiesXValuesAsWrittenAndMarksItselfAnException) {
    InvitationFixture fixture;
    fixture.place("exchange.ics", exchangeSeries);
    const TimePoint second = utc(2024, 4, 10, 8); // 10:00 in Berlin

    fixture.store().setParticipantStatus("invites/exchange.ics", second, ParticipantStatus::accepted);

    const std::string text = fixture.read("invites/exchange.ics");
    const std::string locations =
        "X-MICROSOFT-LOCATIONS:[ { \"DisplayName\" : \"Room 1, Building 2\", \"LocationAnnotation\" : \"\", "
        "\"LocationSource\" : 0, \"Unresolved\" : false, \"LocationUri\" : \"\" } ]";
    EXPECT_THAT(linesStartingWith(text, "X-MICROSOFT-LOCATIONS"), ElementsAre(locations, locations)) << text;
    // The master stays the series' master; its copy is an exception to it.
    EXPECT_THAT(linesStartingWith(text, "X-MICROSOFT-CDO-INSTTYPE"),
                ElementsAre("X-MICROSOFT-CDO-INSTTYPE:1", "X-MICROSOFT-CDO-INSTTYPE:3"))
        << text;
    EXPECT_THAT(linesStartingWith(text, "X-MICROSOFT-CDO-OWNERAPPTID"),
                ElementsAre("X-MICROSOFT-CDO-OWNERAPPTID:2121234567", "X-MICROSOFT-CDO-OWNERAPPTID:2121234567"));
    EXPECT_THAT(text, Not(HasSubstr("\\,\"")));

    fixture.remake([](EventStore::Options&) {});
    const auto events = fixture.store().events(utc(2024, 4, 10), utc(2024, 4, 11), invites);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].start(), second);
    EXPECT_EQ((*events[0].attendees())[0].participantStatus, ParticipantStatus::accepted);
    if (::access("/usr/bin/khal", X_OK) == 0) {
        const std::string listed = listedByKhal(fixture, "2024-04-10", "2024-04-11");
        EXPECT_THAT(listed, HasSubstr("2024-04-10 10:00 Weekly sync")) << listed;
        EXPECT_EQ(listed.find("Weekly sync"), listed.rfind("Weekly sync")) << "the override replaces its occurrence";
        EXPECT_THAT(listedByKhal(fixture, "2024-04-17", "2024-04-18"), HasSubstr("2024-04-17 10:00 Weekly sync"));
    }
    if (!hasPythonIcalendar()) {
        GTEST_SKIP() << "python3-icalendar is not installed (scripts/setup installs it)";
    }
    const auto read = readByIcalendar(fixture.root() / "invites/exchange.ics");
    const auto ids = propertiesOf(read, "VEVENT", "RECURRENCE-ID");
    ASSERT_EQ(ids.size(), 1U);
    EXPECT_EQ(ids[0].value, "20240410T100000");
    EXPECT_THAT(ids[0].params, HasSubstr("TZID=W. Europe Standard Time"));
    const auto types = propertiesOf(read, "VEVENT", "X-MICROSOFT-CDO-INSTTYPE");
    ASSERT_EQ(types.size(), 2U);
    EXPECT_EQ(types[1].value, "3");
}

} // namespace
} // namespace vantor::store::testing
