// Files as real programs write them, and files that would make a careless reader crash, count
// the wrong occurrences or spend minutes: each case is one small file, read by a store in a
// pinned zone, with the occurrences of one window and the warning it must give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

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
         std::vector<Span> expected_, std::string warning_ = {}, bool wholeFile_ = false)
        : name(std::move(name_)), zone(std::move(zone_)), body(std::move(body_)), from(from_), to(to_),
          expected(std::move(expected_)), warning(std::move(warning_)), wholeFile(wholeFile_) {}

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
        {"a Gregorian RSCALE rule repeats as a plain one", "UTC",
         event("UID:rscale\r\nDTSTART:20310514T100000Z\r\nDTEND:20310514T110000Z\r\n"
               "RRULE:RSCALE=GREGORIAN;FREQ=MONTHLY;COUNT=3\r\n"),
         utc(2031, 5, 1), utc(2031, 9, 1),
         {{utc(2031, 5, 14, 10), utc(2031, 5, 14, 11)},
          {utc(2031, 6, 14, 10), utc(2031, 6, 14, 11)},
          {utc(2031, 7, 14, 10), utc(2031, 7, 14, 11)}}},
        {"a Hebrew RSCALE rule repeats on the Hebrew calendar, not the Gregorian one", "UTC",
         event("UID:hebrew\r\nDTSTART:20310514T100000Z\r\nDTEND:20310514T110000Z\r\n"
               "RRULE:RSCALE=HEBREW;FREQ=YEARLY;COUNT=3\r\n"),
         utc(2032, 1, 1), utc(2033, 1, 1), {{utc(2032, 5, 2, 10), utc(2032, 5, 2, 11)}}},
        {"an RSCALE no one knows shows its first occurrence and says so", "UTC",
         event("UID:unknown-scale\r\nDTSTART:20310514T100000Z\r\nDTEND:20310514T110000Z\r\n"
               "RRULE:RSCALE=MARTIAN;FREQ=YEARLY;COUNT=3\r\n"),
         utc(2031, 1, 1), utc(2034, 1, 1), {{utc(2031, 5, 14, 10), utc(2031, 5, 14, 11)}}, "\"MARTIAN\""},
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
        {"an hourly rule in a zone steps in elapsed hours across the change to summer time", "UTC",
         berlinZone + event("UID:hourly\r\nDTSTART;TZID=Europe/Berlin:20240301T080000\r\n"
                            "DURATION:PT30M\r\nRRULE:FREQ=HOURLY;INTERVAL=5\r\n"),
         utc(2024, 4, 10), utc(2024, 4, 10, 12), {halfHour(utc(2024, 4, 10, 2)), halfHour(utc(2024, 4, 10, 7))}},
        {"a daily rule from long ago keeps its wall-clock time in its zone", "UTC",
         berlinZone + event("UID:daily\r\nDTSTART;TZID=Europe/Berlin:19950105T080000\r\n"
                            "DURATION:PT30M\r\nRRULE:FREQ=DAILY;INTERVAL=3\r\n"),
         utc(2024, 4, 9), utc(2024, 4, 12), {halfHour(utc(2024, 4, 11, 6))}},
        {"a floating hourly rule keeps its wall-clock times across the user's summer time", "Europe/Berlin",
         event("UID:floating\r\nDTSTART:20310301T091500\r\nDURATION:PT30M\r\nRRULE:FREQ=HOURLY;INTERVAL=12\r\n"),
         utc(2031, 3, 31, 22), utc(2031, 4, 1, 22),
         {halfHour(utc(2031, 4, 1, 7, 15)), halfHour(utc(2031, 4, 1, 19, 15))}},
        {"a DURATION of thirty thousand days ends where it should", "UTC",
         event("UID:long\r\nDTSTART:20300101T090000Z\r\nDURATION:P30000D\r\n"), utc(2112, 2, 21), utc(2112, 2, 22),
         {{utc(2030, 1, 1, 9), utc(2112, 2, 21, 9)}}},
        {"a series that ended long ago is not expanded and shows nothing", "UTC",
         event("UID:ended\r\nDTSTART:20010101T080000Z\r\nDURATION:PT10M\r\n"
               "RRULE:FREQ=MINUTELY;INTERVAL=15;UNTIL=20020101T000000Z\r\n"),
         utc(2024, 4, 1), utc(2024, 5, 1), {}},
        {"of two events with one UID the higher SEQUENCE is the event, wherever it stands", "UTC",
         event("UID:twice\r\nSEQUENCE:3\r\nSUMMARY:new\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\n") +
             event("UID:twice\r\nSEQUENCE:1\r\nSUMMARY:old\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n"),
         utc(2024, 4, 10), utc(2024, 4, 11), {{utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}}},
        {"of two events with one UID and one SEQUENCE the later LAST-MODIFIED is the event", "UTC",
         event("UID:twice\r\nLAST-MODIFIED:20240301T000000Z\r\nDTSTART:20240410T080000Z\r\n"
               "DTEND:20240410T090000Z\r\n") +
             event("UID:twice\r\nLAST-MODIFIED:20240302T000000Z\r\nDTSTART:20240410T100000Z\r\n"
                   "DTEND:20240410T110000Z\r\n"),
         utc(2024, 4, 10), utc(2024, 4, 11), {{utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}}},
        {"events without a UID are each their own event", "UTC",
         event("DTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n") +
             event("DTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\n"),
         utc(2024, 4, 10), utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}, {utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}}},
        {"two identical overrides of one occurrence show once", "UTC",
         event("UID:weekly\r\nDTSTART:20240401T080000Z\r\nDTEND:20240401T090000Z\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n") +
             event("UID:weekly\r\nRECURRENCE-ID:20240408T080000Z\r\nDTSTART:20240408T120000Z\r\n"
                   "DTEND:20240408T130000Z\r\n") +
             event("UID:weekly\r\nRECURRENCE-ID:20240408T080000Z\r\nDTSTART:20240408T120000Z\r\n"
                   "DTEND:20240408T130000Z\r\n"),
         utc(2024, 4, 8), utc(2024, 4, 9), {{utc(2024, 4, 8, 12), utc(2024, 4, 8, 13)}}},
        {"a DATE-TIME RECURRENCE-ID replaces that day of an all-day series", "Europe/Berlin",
         event("UID:days\r\nDTSTART;VALUE=DATE:20240408\r\nRRULE:FREQ=DAILY;COUNT=3\r\n") +
             event("UID:days\r\nRECURRENCE-ID:20240408T220000Z\r\nSUMMARY:moved\r\n"
                   "DTSTART;VALUE=DATE:20240409\r\n"),
         utc(2024, 4, 8, 22), utc(2024, 4, 9, 22), {allDay(utc(2024, 4, 8, 22))}},
        {"a DATE-TIME RDATE on an all-day series gives an all-day occurrence", "Europe/Berlin",
         event("UID:rdate\r\nDTSTART;VALUE=DATE:20240408\r\nRDATE:20240412T000000Z\r\n"), utc(2024, 4, 10),
         utc(2024, 4, 14), {allDay(utc(2024, 4, 11, 22))}},
        {"several VCALENDAR objects in one file are all read, with a warning", "UTC",
         calendar(event("UID:one\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n")) +
             calendar(event("UID:two\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\n")),
         utc(2024, 4, 10), utc(2024, 4, 11),
         {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}, {utc(2024, 4, 10, 10), utc(2024, 4, 10, 11)}},
         "holds 2 VCALENDAR objects", true},
        {"an event without a VCALENDAR around it is read, with a warning", "UTC",
         event("UID:bare\r\nDTSTART:20240410T080000Z\r\nDTEND:20240410T090000Z\r\n"), utc(2024, 4, 10),
         utc(2024, 4, 11), {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}}, "components outside a VCALENDAR", true},
        {"a Windows zone name is read as its IANA zone", "UTC",
         event("UID:windows\r\nDTSTART;TZID=W. Europe Standard Time:20240410T100000\r\n"
               "DTEND;TZID=W. Europe Standard Time:20240410T110000\r\n"),
         utc(2024, 4, 10), utc(2024, 4, 11), {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}}},
        {"a broken VTIMEZONE with an IANA TZID gives way to the zone database", "UTC",
         "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nEND:VTIMEZONE\r\n" +
             event("UID:broken-zone\r\nDTSTART;TZID=Europe/Berlin:20240410T100000\r\n"
                   "DTEND;TZID=Europe/Berlin:20240410T110000\r\n"),
         utc(2024, 4, 10), utc(2024, 4, 11), {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}}, "using the zone database"},
        {"a VTIMEZONE whose rule changes every second is not expanded", "UTC",
         "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
         "DTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
             event("UID:hostile-zone\r\nDTSTART;TZID=Europe/Berlin:20240410T100000\r\n"
                   "DTEND;TZID=Europe/Berlin:20240410T110000\r\n"),
         utc(2024, 4, 10), utc(2024, 4, 11), {{utc(2024, 4, 10, 8), utc(2024, 4, 10, 9)}}, "too often"},
        {"a rule that repeats every second is cut off in a window, with a warning", "UTC",
         event("UID:secondly\r\nDTSTART:20240401T000000Z\r\nRRULE:FREQ=SECONDLY\r\n"), utc(2024, 4, 1),
         utc(2024, 4, 1) + std::chrono::seconds(3),
         {{utc(2024, 4, 1), utc(2024, 4, 1)},
          {utc(2024, 4, 1) + std::chrono::seconds(1), utc(2024, 4, 1) + std::chrono::seconds(1)},
          {utc(2024, 4, 1) + std::chrono::seconds(2), utc(2024, 4, 1) + std::chrono::seconds(2)}},
         "repeats too often"},
        {"five thousand EXDATEs each remove their occurrence", "UTC",
         event("UID:excluded\r\nDTSTART:20000101T100000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n" +
               manyExceptionDates()),
         utc(2013, 9, 7), utc(2013, 9, 12), {{utc(2013, 9, 9, 10), utc(2013, 9, 9, 11)},
                                             {utc(2013, 9, 10, 10), utc(2013, 9, 10, 11)},
                                             {utc(2013, 9, 11, 10), utc(2013, 9, 11, 11)}}},
        {"an empty file is skipped and the warning says so", "UTC", "", utc(2024, 4, 10), utc(2024, 4, 11), {},
         "case.ics: the file is empty", true},
        {"an unfinished file is skipped and the warning says so", "UTC",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:cut\r\n", utc(2024, 4, 10), utc(2024, 4, 11), {},
         "case.ics: an unfinished VCALENDAR object", true},
        {"a file over the size limit is skipped and the warning says so", "UTC",
         calendar(event("UID:big\r\nDTSTART:20240410T080000Z\r\nDESCRIPTION:" + std::string(9 << 20, 'x') + "\r\n")),
         utc(2024, 4, 10), utc(2024, 4, 11), {}, "case.ics: the file is larger than 8 MiB", true},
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

} // namespace
} // namespace vantor::store::testing
