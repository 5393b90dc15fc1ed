// Files as real programs write them, and files that would make a careless reader crash, count
// the wrong occurrences or spend minutes: each case is one small file, read by a store in a
// pinned zone, with the occurrences of one window and the warning it must give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::string utcText(TimePoint time) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(seconds - day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text;
}

struct Span {
    TimePoint start;
    TimePoint end;
    friend bool operator==(const Span&, const Span&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Span& span) {
        return out << utcText(span.start) << " - " << utcText(span.end);
    }
};

struct Case {
    Case(std::string name_, std::string zone_, std::string body_, TimePoint from_, TimePoint to_,
         std::vector<Span> expected_, std::string warning_ = {}, bool wholeFile_ = false) :
          name(std::move(name_)),
          zone(std::move(zone_)), body(std::move(body_)), from(from_), to(to_), expected(std::move(expected_)),
          warning(std::move(warning_)), wholeFile(wholeFile_) {}

    std::string name;
    std::string zone;
    std::string body; // what stands between BEGIN:VCALENDAR and END:VCALENDAR, or the whole file
    TimePoint from;
    TimePoint to;
    std::vector<Span> expected;
    std::string warning; // a warning that must be given; empty when none is asked for
    bool wholeFile;
};

std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string event(const std::string& properties) {
    return "BEGIN:VEVENT\r\nDTSTAMP:20200101T000000Z\r\n" + properties + "END:VEVENT\r\n";
}

const std::string berlinZone = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                               "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                               "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                               "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
                               "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                               "END:VTIMEZONE\r\n";

// The text in UTF-16 with a byte-order mark (ASCII text only).
std::string utf16(const std::string& text, bool bigEndian) {
    std::string wide = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char ch : text) {
        wide += bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
    }
    return wide;
}

std::string manyExceptionDates() {
    std::string lines;
    for (int day = 0; day < 5000; ++day) {
        const std::chrono::year_month_day date(std::chrono::sys_days(std::chrono::year(2000) / 1 / 1) +
                                               std::chrono::days(day));
        char line[40];
        std::snprintf(line, sizeof line, "EXDATE:%04d%02u%02uT100000Z\r\n", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        lines += line;
    }
    return lines;
}

std::vector<Case> cases() {
    const auto halfHour = [](TimePoint start) { return Span{start, start + std::chrono::minutes(30)}; };
    const auto allDay = [](TimePoint start) { return Span{start, start + std::chrono::hours(24)}; };
    return {
        {"a Gregorian RSCALE rule repeats as a plain one",
         "UTC",
         event("UID:rscale\r\nDTSTART:20310514T100000Z\r\nDTEND:20310514T110000Z\r\n"
               "RRULE:RSCALE=GREGORIAN;FREQ=MONTHLY;COUNT=3\r\n"),
         utc(2031, 5, 1),
         utc(2031, 9, 1),
         {{utc(2031, 5, 14, 10), utc(2031, 5, 14, 11)},
          {utc(2031, 6, 14, 10), utc(2031, 6, 14, 11)},
          {utc(2031, 7, 14, 10), utc(2031, 7, 14, 11)}}},
        {"a Hebrew RSCALE rule repeats on the Hebrew calendar, not the Gregorian one",
         "UTC",
         event("UID:hebrew\r\nDTSTART:20310514T100000Z\r\nDTEND:20310514T110000Z\r\n"
               "RRULE:RSCALE=HEBREW;FREQ=YEARLY;COUNT=3\r\n"),
         utc(2032, 1, 1),
         utc(2033, 1, 1),
         {{utc(2032, 5, 2, 10), utc(2032, 5, 2, 11)}}},
        {"an RSCALE no one knows shows its first occurrence and says so",
         "UTC",
         event("UID:unknown-scale\r\nDTSTART:20310514T100000Z\r\nDTEND:20310514T110000Z\r\n"
               "RRULE:RSCALE=MARTIAN;FREQ=YEARLY;COUNT=3\r\n"),
         utc(2031, 1, 1),
         utc(2034, 1, 1),
         {{utc(2031, 5, 14, 10), utc(2031, 5, 14, 11)}},
         "\"MARTIAN\""},
        {"floating times of a Google export are read in its X-WR-TIMEZONE",
         "Europe/Berlin",
         "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
         "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\nX-WR-CALNAME:Work\r\nX-WR-TIMEZONE:America/New_York\r\n" +
             event("UID:google-floating\r\nDTSTART:20240410T090000\r\nDTEND:20240410T100000\r\n"
                   "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE:20240411T090000\r\n") +
             "END:VCALENDAR\r\n",
         utc(2024, 4, 10),
         utc(2024, 4, 13),
         {{utc(2024, 4, 10, 13), utc(2024, 4, 10, 14)}, {utc(2024, 4, 12, 13), utc(2024, 4, 12, 14)}},
         {},
         true},
        {"an iCloud export's X-WR-TIMEZONE leaves its zoned and UTC times and its dates as they are",
         "Europe/Berlin",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Apple Inc.//iCloud 1.0//EN\r\nCALSCALE:GREGORIAN\r\n"
         "X-WR-CALNAME:Home\r\nX-WR-TIMEZONE:Asia/Tokyo\r\n" +
             event("UID:icloud-utc\r\nDTSTART:20240410T090000Z\r\nDTEND:20240410T100000Z\r\n") +
             event("UID:icloud-zoned\r\nDTSTART;TZID=Europe/London:20240410T120000\r\n"
                   "DTEND;TZID=Europe/London:20240410T130000\r\n") +
             event("UID:icloud-day\r\nDTSTART;VALUE=DATE:20240411\r\nDTEND;VALUE=DATE:20240412\r\n") +
             "END:VCALENDAR\r\n",
         utc(2024, 4, 10),
         utc(2024, 4, 12),
         {{utc(2024, 4, 10, 9), utc(2024, 4, 10, 10)},
          {utc(2024, 4, 10, 11), utc(2024, 4, 10, 12)},
          {utc(2024, 4, 10, 22), utc(2024, 4, 11, 22)}},
         {},
         true},
        {"a date-time with five time digits is refused with the file's line, not read as another time",
         "UTC",
         event("UID:five-digits\r\nDTSTART:20270105T13000Z\r\nDTEND:20270105T1400Z\r\nSUMMARY:Dentist\r\n"),
         utc(2027, 1, 5),
         utc(2027, 1, 6),
         {},
         "case.ics: DTSTART has a malformed date-time \"20270105T13000Z\""},
        {"a malformed DTEND refuses the file rather than leaving a zero-length event",
         "UTC",
         event("UID:bad-end\r\nDTSTART:20270105T130000Z\r\nDTEND;TZID=Europe/Berlin:20270105T1400\r\n"),
         utc(2027, 1, 5),
         utc(2027, 1, 6),
         {},
         "case.ics: DTEND has a malformed date-time \"20270105T1400\""},
        {"an EXRULE of RFC 2445 removes the occurrences it gives",
         "UTC",
         event("UID:exrule\r\nDTSTART:20240401T100000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=10\r\n"
               "EXRULE:FREQ=WEEKLY;BYDAY=SA,SU\r\n"),
         utc(2024, 4, 4),
         utc(2024, 4, 10),
         {{utc(2024, 4, 4, 10), utc(2024, 4, 4, 11)},
          {utc(2024, 4, 5, 10), utc(2024, 4, 5, 11)},
          {utc(2024, 4, 8, 10), utc(2024, 4, 8, 11)},
          {utc(2024, 4, 9, 10), utc(2024, 4, 9, 11)}}},
        {"a five-minute rule from years ago still repeats in the window", "UTC",
         event("UID:minutely\r\nDTSTART:20220301T080000Z\r\nDURATION:PT1M\r\nRRULE:FREQ=MINUTELY;INTERVAL=5\r\n"),
         utc(2027, 3, 1, 9), utc(2027, 3, 1, 10),
         [] {
             std::vector<Span> spans;
             for (int minute = 0; minute < 60; minute += 5) {
                 spans.push_back({utc(2027, 3, 1, 9, minute), utc(2027, 3, 1, 9, minute + 1)});
             }
             return spans;
         }()},
        {"an hourly rule in a zone steps on the wall clock across the change to summer time, as from its start",
         "UTC",
         berlinZone + event("UID:hourly\r\nDTSTART;TZID=Europe/Berlin:20240301T080000\r\n"
                            "DURATION:PT30M\r\nRRULE:FREQ=HOURLY;INTERVAL=5\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 10, 12),
         {halfHour(utc(2024, 4, 10, 1)), halfHour(utc(2024, 4, 10, 6)), halfHour(utc(2024, 4, 10, 11))}},
        {"a daily rule from long ago keeps its wall-clock time in its zone",
         "UTC",
         berlinZone + event("UID:daily\r\nDTSTART;TZID=Europe/Berlin:19950105T080000\r\n"
                            "DURATION:PT30M\r\nRRULE:FREQ=DAILY;INTERVAL=3\r\n"),
         utc(2024, 4, 9),
         utc(2024, 4, 12),
         {halfHour(utc(2024, 4, 11, 6))}},
        {"a floating hourly rule keeps its wall-clock times across the user's summer time",
         "Europe/Berlin",
         event("UID:floating\r\nDTSTART:20310301T091500\r\nDURATION:PT30M\r\nRRULE:FREQ=HOURLY;INTERVAL=12\r\n"),
         utc(2031, 3, 31, 22),
         utc(2031, 4, 1, 22),
         {halfHour(utc(2031, 4, 1, 7, 15)), halfHour(utc(2031, 4, 1, 19, 15))}},
        {"a DURATION of thirty thousand days ends where it should",
         "UTC",
         event("UID:long\r\nDTSTART:20300101T090000Z\r\nDURATION:P30000D\r\n"),
         utc(2112, 2, 21),
         utc(2112, 2, 22),
         {{utc(2030, 1, 1, 9), utc(2112, 2, 21, 9)}}},
        {"a series that ended long ago is not expanded and shows nothing",
         "UTC",
         event("UID:ended\r\nDTSTART:20010101T080000Z\r\nDURATION:PT10M\r\n"
               "RRULE:FREQ=MINUTELY;INTERVAL=15;UNTIL=20020101T000000Z\r\n"),
         utc(2024, 4, 1),
         utc(2024, 5, 1),
         {}},
        {"of two events with one UID the higher SEQUENCE is the event, wherever it stands",
         "UTC",
         event("UID:twice\r\nSEQUENCE:3\r\nSUMMARY:new\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\n") +
             event("UID:twice\r\nSEQUENCE:1\r\nSUMMARY:old\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}}},
        {"of two events with one UID and one SEQUENCE the later LAST-MODIFIED is the event",
         "UTC",
         event("UID:twice\r\nLAST-MODIFIED:20240301T000000Z\r\nDTSTART:20240410T080000Z\r\n"
               "DTEND:20240410T090000Z\r\n") +
             event("UID:twice\r\nLAST-MODIFIED:20240302T000000Z\r\nDTSTART:20240410T100000Z\r\n"
                   "DTEND:20240410T110000Z\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}}},
        {"events without a UID are each their own event",
         "UTC",
         event("DTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n") +
             event("DTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}, {utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}}},
        {"two identical overrides of one occurrence show once",
         "UTC",
         event("UID:weekly\r\nDTSTART:20240401T080000Z\r\nDTEND:20240401T090000Z\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n") +
             event("UID:weekly\r\nRECURRENCE-ID:20240408T080000Z\r\nDTSTART:20240408T120000Z\r\n"
                   "DTEND:20240408T130000Z\r\n") +
             event("UID:weekly\r\nRECURRENCE-ID:20240408T080000Z\r\nDTSTART:20240408T120000Z\r\n"
                   "DTEND:20240408T130000Z\r\n"),
         utc(2024, 4, 8),
         utc(2024, 4, 9),
         {{utc(2024, 4, 8, 12), utc(2024, 4, 8, 13)}}},
        {"a DATE-TIME RECURRENCE-ID replaces the day it is written on of an all-day series",
         "Europe/Berlin",
         event("UID:days\r\nDTSTART;VALUE=DATE:20240408\r\nRRULE:FREQ=DAILY;COUNT=3\r\n") +
             event("UID:days\r\nRECURRENCE-ID:20240408T220000Z\r\nSUMMARY:moved\r\n"
                   "DTSTART;VALUE=DATE:20240409\r\n"),
         utc(2024, 4, 7, 22),
         utc(2024, 4, 8, 22),
         {}},
        {"zoned exceptions of an all-day series west of their writer fall on the days written",
         "America/Los_Angeles",
         event("UID:west\r\nDTSTART;VALUE=DATE:20270104\r\nDTEND;VALUE=DATE:20270105\r\n"
               "RRULE:FREQ=DAILY;COUNT=5\r\nEXDATE;TZID=Europe/Berlin:20270107T000000\r\n"
               "RDATE:20270112T000000Z\r\n") +
             event("UID:west\r\nRECURRENCE-ID;TZID=Europe/Berlin:20270105T000000\r\n"
                   "DTSTART;VALUE=DATE:20270105\r\nDTEND;VALUE=DATE:20270106\r\n"),
         utc(2027, 1, 1),
         utc(2027, 1, 15),
         {allDay(utc(2027, 1, 4, 8)), allDay(utc(2027, 1, 5, 8)), allDay(utc(2027, 1, 6, 8)),
          allDay(utc(2027, 1, 8, 8)), allDay(utc(2027, 1, 12, 8))}},
        {"a VTIMEZONE that holds only a few years gives way to the zone database outside them",
         "UTC",
         "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
         "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:20180325T020000\r\n"
         "RDATE:20190331T020000\r\nRDATE:20200329T020000\r\nEND:DAYLIGHT\r\n"
         "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:20181028T030000\r\n"
         "RDATE:20191027T030000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
             event("UID:truncated\r\nDTSTART;TZID=Europe/Berlin:20180115T140000\r\n"
                   "DURATION:PT30M\r\nRRULE:FREQ=MONTHLY\r\n"),
         utc(2026, 12, 1),
         utc(2027, 1, 1),
         {halfHour(utc(2026, 12, 15, 13))}},
        {"a daily time in the spring-forward gap moves past the gap on that day only",
         "UTC",
         event("UID:gap\r\nDTSTART;TZID=Europe/Berlin:20270326T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY\r\n"),
         utc(2027, 3, 27),
         utc(2027, 3, 31),
         {halfHour(utc(2027, 3, 27, 1, 30)), halfHour(utc(2027, 3, 28, 1, 30)), halfHour(utc(2027, 3, 29, 0, 30)),
          halfHour(utc(2027, 3, 30, 0, 30))}},
        {"a daily time in the gap years after its start keeps its wall-clock time after the gap",
         "UTC",
         event("UID:gap-new-york\r\nDTSTART;TZID=America/New_York:20200105T023000\r\nDURATION:PT30M\r\n"
               "RRULE:FREQ=DAILY\r\n"),
         utc(2032, 3, 13),
         utc(2032, 3, 16),
         {halfHour(utc(2032, 3, 13, 7, 30)), halfHour(utc(2032, 3, 14, 7, 30)), halfHour(utc(2032, 3, 15, 6, 30))}},
        {"a start in the gap is shown once, past the gap",
         "UTC",
         event("UID:gap-start\r\nDTSTART;TZID=Europe/Berlin:20270328T023000\r\nDURATION:PT30M\r\n"
               "RRULE:FREQ=DAILY;COUNT=2\r\n"),
         utc(2027, 3, 27),
         utc(2027, 3, 31),
         {halfHour(utc(2027, 3, 28, 1, 30)), halfHour(utc(2027, 3, 29, 0, 30))}},
        {"a single time in the gap is read past the gap",
         "UTC",
         event("UID:in-gap\r\nDTSTART;TZID=Europe/Berlin:20270328T023000\r\nDURATION:PT30M\r\n"),
         utc(2027, 3, 27),
         utc(2027, 3, 29),
         {halfHour(utc(2027, 3, 28, 1, 30))}},
        {"a time the clocks pass twice is the first of the two",
         "UTC",
         event("UID:twice-passed\r\nDTSTART;TZID=Europe/Berlin:20271031T023000\r\nDURATION:PT30M\r\n"),
         utc(2027, 10, 30),
         utc(2027, 11, 1),
         {halfHour(utc(2027, 10, 31, 0, 30))}},
        {"a seven-hourly rule steps on the wall clock through the change to winter time",
         "UTC",
         event("UID:seven\r\nDTSTART;TZID=Europe/Berlin:20190101T003000\r\nDURATION:PT30M\r\n"
               "RRULE:FREQ=HOURLY;INTERVAL=7\r\n"),
         utc(2026, 10, 24, 12),
         utc(2026, 10, 26),
         {halfHour(utc(2026, 10, 24, 14, 30)), halfHour(utc(2026, 10, 24, 21, 30)), halfHour(utc(2026, 10, 25, 5, 30)),
          halfHour(utc(2026, 10, 25, 12, 30)), halfHour(utc(2026, 10, 25, 19, 30))}},
        {"a seven-hourly rule keeps its steps across the start of a cached month",
         "UTC",
         event("UID:seven\r\nDTSTART;TZID=Europe/Berlin:20190101T003000\r\nDURATION:PT30M\r\n"
               "RRULE:FREQ=HOURLY;INTERVAL=7\r\n"),
         utc(2026, 11, 10, 12),
         utc(2026, 11, 11, 12),
         {halfHour(utc(2026, 11, 10, 13, 30)), halfHour(utc(2026, 11, 10, 20, 30)), halfHour(utc(2026, 11, 11, 3, 30)),
          halfHour(utc(2026, 11, 11, 10, 30))}},
        {"a change for this and all future occurrences moves the later ones too",
         "UTC",
         event("UID:future\r\nDTSTART:20270201T100000Z\r\nDTEND:20270201T110000Z\r\n"
               "RRULE:FREQ=DAILY;COUNT=10\r\n") +
             event("UID:future\r\nRECURRENCE-ID;RANGE=THISANDFUTURE:20270205T100000Z\r\n"
                   "DTSTART:20270205T140000Z\r\nDTEND:20270205T150000Z\r\n"),
         utc(2027, 2, 3),
         utc(2027, 2, 8),
         {{utc(2027, 2, 3, 10), utc(2027, 2, 3, 11)},
          {utc(2027, 2, 4, 10), utc(2027, 2, 4, 11)},
          {utc(2027, 2, 5, 14), utc(2027, 2, 5, 15)},
          {utc(2027, 2, 6, 14), utc(2027, 2, 6, 15)},
          {utc(2027, 2, 7, 14), utc(2027, 2, 7, 15)}}},
        {"a fortnightly Sunday from a Thursday falls in the start's own week",
         "UTC",
         event("UID:fortnight\r\nDTSTART:20270107T100000Z\r\nDURATION:PT1H\r\n"
               "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU\r\n"),
         utc(2027, 1, 8),
         utc(2027, 2, 10),
         {{utc(2027, 1, 10, 10), utc(2027, 1, 10, 11)},
          {utc(2027, 1, 24, 10), utc(2027, 1, 24, 11)},
          {utc(2027, 2, 7, 10), utc(2027, 2, 7, 11)}}},
        {"the last of Monday and Tuesday each week is the Tuesday",
         "UTC",
         event("UID:last-of-week\r\nDTSTART:20270105T100000Z\r\nDURATION:PT1H\r\n"
               "RRULE:FREQ=WEEKLY;BYDAY=MO,TU;BYSETPOS=-1\r\n"),
         utc(2027, 1, 6),
         utc(2027, 1, 20),
         {{utc(2027, 1, 12, 10), utc(2027, 1, 12, 11)}, {utc(2027, 1, 19, 10), utc(2027, 1, 19, 11)}}},
        {"an hourly rule with an interval and hours keeps its interval",
         "UTC",
         event("UID:hours\r\nDTSTART:20270104T090000Z\r\nDURATION:PT30M\r\n"
               "RRULE:FREQ=HOURLY;INTERVAL=25;BYHOUR=9,13,17\r\n"),
         utc(2027, 1, 4),
         utc(2027, 2, 1),
         {halfHour(utc(2027, 1, 4, 9)), halfHour(utc(2027, 1, 8, 13)), halfHour(utc(2027, 1, 12, 17)),
          halfHour(utc(2027, 1, 29, 9))}},
        {"a half-hourly rule of one hour in June finds June months ahead",
         "UTC",
         event("UID:june\r\nDTSTART:20270101T090000Z\r\nDURATION:PT10M\r\n"
               "RRULE:FREQ=MINUTELY;INTERVAL=30;BYMONTH=6;BYHOUR=9\r\n"),
         utc(2027, 6, 1),
         utc(2027, 6, 2),
         {{utc(2027, 6, 1, 9), utc(2027, 6, 1, 9, 10)}, {utc(2027, 6, 1, 9, 30), utc(2027, 6, 1, 9, 40)}}},
        {"a UTF-16 file with a byte-order mark is read",
         "UTC",
         utf16(calendar(event("UID:wide\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n")), false),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}},
         {},
         true},
        {"a big-endian UTF-16 file is read",
         "UTC",
         utf16(calendar(event("UID:wide\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n")), true),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}},
         {},
         true},
        {"a NUL byte in a file does not hide the rest of it",
         "UTC",
         event("UID:nul\r\nSUMMARY:a" + std::string(1, '\0') +
               "b\r\nDTSTART:20240410T080000Z\r\n"
               "DTEND:20240410T090000Z\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}}},
        {"a file that is no text is skipped and the warning says so",
         "UTC",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {},
         "case.ics: the file is not text",
         true},
        {"a DATE-TIME RDATE on an all-day series gives an all-day occurrence",
         "Europe/Berlin",
         event("UID:rdate\r\nDTSTART;VALUE=DATE:20240408\r\nRDATE:20240412T000000Z\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 14),
         {allDay(utc(2024, 4, 11, 22))}},
        {"several VCALENDAR objects in one file are all read, with a warning",
         "UTC",
         calendar(event("UID:one\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n")) +
             calendar(event("UID:two\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\n")),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}, {utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}},
         "holds 2 VCALENDAR objects",
         true},
        {"an event without a VCALENDAR around it is read, with a warning",
         "UTC",
         event("UID:bare\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}},
         "components outside a VCALENDAR",
         true},
        {"a Windows zone name is read as its IANA zone",
         "UTC",
         event("UID:windows\r\nDTSTART;TZID=W. Europe Standard Time:20240410T100000\r\n"
               "DTEND;TZID=W. Europe Standard Time:20240410T110000\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}}},
        {"a broken VTIMEZONE with an IANA TZID gives way to the zone database",
         "UTC",
         "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nEND:VTIMEZONE\r\n" +
             event("UID:broken-zone\r\nDTSTART;TZID=Europe/Berlin:20240410T100000\r\n"
                   "DTEND;TZID=Europe/Berlin:20240410T110000\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}},
         "using the zone database"},
        {"a VTIMEZONE whose rule changes every second is not expanded",
         "UTC",
         "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
         "DTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
             event("UID:hostile-zone\r\nDTSTART;TZID=Europe/Berlin:20240410T100000\r\n"
                   "DTEND;TZID=Europe/Berlin:20240410T110000\r\n"),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}},
         "too often"},
        {"a rule that repeats every second is cut off in a window, with a warning",
         "UTC",
         event("UID:secondly\r\nDTSTART:20240401T000000Z\r\nRRULE:FREQ=SECONDLY\r\n"),
         utc(2024, 4, 1),
         utc(2024, 4, 1) + std::chrono::seconds(3),
         {{utc(2024, 4, 1), utc(2024, 4, 1)},
          {utc(2024, 4, 1) + std::chrono::seconds(1), utc(2024, 4, 1) + std::chrono::seconds(1)},
          {utc(2024, 4, 1) + std::chrono::seconds(2), utc(2024, 4, 1) + std::chrono::seconds(2)}},
         "repeats too often"},
        {"five thousand EXDATEs each remove their occurrence",
         "UTC",
         event("UID:excluded\r\nDTSTART:20000101T100000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n" +
               manyExceptionDates()),
         utc(2013, 9, 7),
         utc(2013, 9, 12),
         {{utc(2013, 9, 9, 10), utc(2013, 9, 9, 11)},
          {utc(2013, 9, 10, 10), utc(2013, 9, 10, 11)},
          {utc(2013, 9, 11, 10), utc(2013, 9, 11, 11)}}},
        {"an empty file is skipped and the warning says so",
         "UTC",
         "",
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {},
         "case.ics: the file is empty",
         true},
        {"an unfinished file is skipped and the warning says so",
         "UTC",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:cut\r\n",
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {},
         "case.ics: an unfinished VCALENDAR object",
         true},
        {"a file over the size limit is skipped and the warning says so",
         "UTC",
         calendar(event("UID:big\r\nDTSTART:20240410T080000Z\r\nDESCRIPTION:" + std::string(9 << 20, 'x') + "\r\n")),
         utc(2024, 4, 10),
         utc(2024, 4, 11),
         {},
         "case.ics: the file is larger than 8 MiB",
         true},
    };
}

class RealFilesTest : public ::testing::TestWithParam<Case> {};

TEST_P(RealFilesTest, ReadsTheOccurrencesOfTheWindow) {
    const Case& c = GetParam();
    StoreFixture fixture;
    fixture.zone = c.zone;
    std::filesystem::create_directories(fixture.root() / "cases");
    fixture.write("cases/case.ics", c.wholeFile ? c.body : calendar(c.body));
    std::vector<Span> seen;
    for (const StoreEvent& occurrence : fixture.store().events(c.from, c.to, std::vector<std::string>{"cases"})) {
        seen.push_back({occurrence.start(), occurrence.end()});
    }
    EXPECT_THAT(seen, ElementsAreArray(c.expected));
    if (!c.warning.empty()) {
        EXPECT_THAT(fixture.warnings(), ::testing::Contains(HasSubstr(c.warning)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RealFilesTest, ::testing::ValuesIn(cases()), [](const auto& param) {
    std::string name;
    for (const char ch : param.param.name) {
        name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    }
    return name;
});

// Old Mozilla exports leave blank lines between the continuation lines of a long text: the
// text reads on across them, and nothing after them is lost.
TEST(RealFilesTest, BlankLinesWithinAFoldedTextAreSkippedAndTheTextReadsOn) {
    StoreFixture fixture;
    fixture.zone = "UTC";
    std::filesystem::create_directories(fixture.root() / "cases");
    fixture.write("cases/case.ics",
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mozilla.org/NONSGML Mozilla Calendar V1.1//EN\r\n"
                  "BEGIN:VEVENT\r\nUID:mozilla-blank\r\nSUMMARY:Planning\r\nDESCRIPTION:First point\\,\r\n"
                  "  second point\r\n\r\n  third point\r\n\r\n\r\n  fourth point\r\nLOCATION:Room 4\r\n"
                  "DTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const auto events = fixture.store().events(utc(2024, 4, 10), utc(2024, 4, 11), std::vector<std::string>{"cases"});
    ASSERT_EQ(events.size(), 1U);
    ASSERT_TRUE(events[0].notes().has_value());
    EXPECT_EQ(events[0].notes()->str(), "First point, second point third point fourth point");
    ASSERT_TRUE(events[0].location().has_value());
    EXPECT_EQ(events[0].location()->str(), "Room 4");
}

TEST(RealFilesTest, TheDuplicateWithTheHigherSequenceGivesTheTitle) {
    StoreFixture fixture;
    std::filesystem::create_directories(fixture.root() / "cases");
    fixture.write("cases/case.ics",
                  calendar(event("UID:twice\r\nSEQUENCE:1\r\nSUMMARY:old\r\nDTSTART:20240410T080000Z\r\n") +
                           event("UID:twice\r\nSEQUENCE:2\r\nSUMMARY:new\r\nDTSTART:20240410T080000Z\r\n")));
    const auto events = fixture.store().events(utc(2024, 4, 10), utc(2024, 4, 11), std::vector<std::string>{"cases"});
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].title(), "new");
}

// Occurrences of the store's answer by UTC day.
std::map<std::chrono::sys_days, int> perDay(const std::vector<StoreEvent>& events) {
    std::map<std::chrono::sys_days, int> days;
    for (const StoreEvent& event : events) {
        ++days[std::chrono::floor<std::chrono::days>(event.start())];
    }
    return days;
}

TEST(RealFilesTest, ARuleEveryFourMinutesShowsEveryOccurrenceOfEveryDayOfAMonth) {
    StoreFixture fixture;
    fixture.zone = "UTC";
    std::filesystem::create_directories(fixture.root() / "cases");
    fixture.write("cases/case.ics", calendar(event("UID:four\r\nDTSTART:20260101T000000Z\r\nDURATION:PT1M\r\n"
                                                   "RRULE:FREQ=MINUTELY;INTERVAL=4\r\n")));
    const TimePoint from = utc(2027, 3, 1);
    const auto days = perDay(fixture.store().events(from, utc(2027, 5, 1), std::vector<std::string>{"cases"}));
    ASSERT_EQ(days.size(), 61U) << "every day of March and April has occurrences";
    for (const auto& [day, count] : days) {
        EXPECT_EQ(count, 360) << "on day " << (day - std::chrono::floor<std::chrono::days>(from)).count();
    }
}

TEST(RealFilesTest, RulesThatRepeatTooOftenAreCutOffEvenlyOnEveryDayAndPerFile) {
    StoreFixture fixture;
    fixture.zone = "UTC";
    std::filesystem::create_directories(fixture.root() / "cases");
    std::string events;
    for (int rule = 0; rule < 20; ++rule) {
        events += event("UID:secondly-" + std::to_string(rule) + "\r\nDTSTART:20260101T0000" + (rule < 10 ? "0" : "") +
                        std::to_string(rule) + "Z\r\nRRULE:FREQ=SECONDLY;INTERVAL=20\r\n");
    }
    events += event("UID:lunch\r\nDTSTART:20260101T120000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n");
    fixture.write("cases/case.ics", calendar(events));
    const TimePoint from = utc(2027, 1, 1);
    const auto answer = fixture.store().events(from, utc(2027, 3, 1), std::vector<std::string>{"cases"});
    const auto days = perDay(answer);
    ASSERT_EQ(days.size(), 59U) << "no day of the two months is empty";
    for (const auto& [day, count] : days) {
        EXPECT_LE(count, 401) << "a file's occurrences a day are bounded, however many rules it has";
        EXPECT_GE(count, 400) << "and spread over every day";
    }
    const auto lunches = std::count_if(answer.begin(), answer.end(), [](const StoreEvent& e) {
        return std::chrono::floor<std::chrono::hours>(e.end() - e.start()) == std::chrono::hours(1);
    });
    EXPECT_EQ(lunches, 59) << "an ordinary event of the same file is never cut off";
    EXPECT_THAT(fixture.warnings(), ::testing::Contains(HasSubstr("cases/case.ics repeats too often")));
}

} // namespace
} // namespace vantor::store::testing
