#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using Span = std::pair<std::int64_t, std::int64_t>; // start and end, UTC seconds

struct Reference {
    std::map<std::string, std::multiset<Span>> spans; // by file path
    std::set<std::string> unreadable;
};

std::int64_t seconds(TimePoint time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

Reference reference(const std::vector<std::string>& files, TimePoint from, TimePoint to, const std::string& zone) {
    std::vector<std::string> arguments{"/usr/bin/python3", VANTOR_DIFFERENTIAL_SCRIPT, std::to_string(seconds(from)),
                                       std::to_string(seconds(to)), zone};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const std::string output = runProgram(arguments);
    Reference result;
    const std::regex span(R"re(\{"file": "([^"]*)", "start": (-?\d+), "end": (-?\d+)\})re");
    const std::regex error(R"re(\{"file": "([^"]*)", "error")re");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, span)) {
            result.spans[match[1]].insert({std::stoll(match[2]), std::stoll(match[3])});
        } else if (std::regex_search(line, match, error)) {
            result.unreadable.insert(match[1]);
        }
    }
    return result;
}

// Where the reference package and RFC 5545 part, the store follows the RFC. Each accepted
// difference: the file, why, and the occurrences that only the store finds.
struct AcceptedDifference {
    std::string reason;
    std::multiset<Span> onlyOurs;
};
const std::map<std::string, AcceptedDifference> acceptedDifferences{
    {"work/team/weekly.ics",
     {"UNTIL=20240429T080000Z falls exactly on the 29 April occurrence (10:00 in Berlin); RFC 5545 3.3.10: an "
      "UNTIL synchronized with the rule is the last instance. The package drops it.",
      {{1714377600, 1714379400}}}},
};

// The spans of `a` that `b` lacks, as UTC times.
std::string differenceText(const std::multiset<Span>& a, const std::multiset<Span>& b) {
    std::vector<Span> only;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    std::string text = "{";
    for (const auto& [start, end] : only) {
        for (const std::int64_t time : {start, end}) {
            const std::time_t seconds = time;
            char buffer[32];
            std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%MZ", std::gmtime(&seconds));
            text += std::string(time == start ? " " : "-") + buffer;
        }
    }
    return text + " }";
}

bool hasPython() { return ::access("/usr/bin/python3", X_OK) == 0; }

// Compares the store's occurrences of every .ics file under the fixture's root with the
// reference package's, in two zones.
void expectTheReferenceOccurrences(StoreFixture& fixture) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture.root())) {
        if (entry.path().extension() == ".ics") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string zone : {"Europe/Berlin", "America/New_York"}) {
        fixture.zone = zone;
        const Reference expected = reference(files, windowStart(), windowEnd(), zone);
        std::map<std::string, std::multiset<Span>> ours;
        for (const StoreEvent& event : fixture.store().events(windowStart(), windowEnd())) {
            ours[(fixture.root() / event.itemIdentifier().str()).string()].insert(
                {seconds(event.start()), seconds(event.end())});
        }
        for (const std::string& file : files) {
            const std::string relative = std::filesystem::path(file).lexically_relative(fixture.root()).string();
            if (expected.unreadable.count(file) != 0) {
                EXPECT_EQ(ours.count(file), 0U) << relative << ": the package cannot read it, nor do we";
                continue;
            }
            const auto want = expected.spans.count(file) != 0 ? expected.spans.at(file) : std::multiset<Span>{};
            const auto got = ours.count(file) != 0 ? ours.at(file) : std::multiset<Span>{};
            auto wantWithAccepted = want;
            if (const auto accepted = acceptedDifferences.find(relative); accepted != acceptedDifferences.end()) {
                wantWithAccepted.insert(accepted->second.onlyOurs.begin(), accepted->second.onlyOurs.end());
            }
            EXPECT_EQ(got, wantWithAccepted)
                << relative << " in " << zone << ": only ours " << differenceText(got, wantWithAccepted)
                << ", only the package's " << differenceText(wantWithAccepted, got);
        }
    }
}

TEST(EventStoreDifferentialTest, OccurrencesMatchTheReferencePackageForEveryFixture) {
    if (!hasPython()) {
        GTEST_SKIP() << "/usr/bin/python3 is missing (scripts/setup installs it)";
    }
    StoreFixture fixture;
    expectTheReferenceOccurrences(fixture);
}

// Writes one file per rule, an event lasting a day with that timing, into `folder`.
void writeRules(const std::filesystem::path& folder, const std::vector<std::pair<std::string, std::string>>& rules,
                const std::string& duration = "P1D") {
    std::filesystem::create_directories(folder);
    for (const auto& [name, timing] : rules) {
        std::ofstream(folder / (name + ".ics"), std::ios::binary)
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" << name
            << "\r\nDTSTAMP:20240101T000000Z\r\n"
            << timing << "\r\nDURATION:" << duration << "\r\nSUMMARY:" << name << "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
}

// Repeat rules as calendar programs write them, with the parts that a rule kept in a
// shortened form could lose: set positions, week starts, negative days, week and year days,
// a date UNTIL, hour and minute lists.
TEST(EventStoreDifferentialTest, RulesOfEveryKindMatchTheReferencePackage) {
    if (!hasPython()) {
        GTEST_SKIP() << "/usr/bin/python3 is missing (scripts/setup installs it)";
    }
    StoreFixture fixture;
    writeRules(
        fixture.root() / "rules",
        {
            {"last-workday",
             "DTSTART;TZID=Europe/Berlin:20240131T170000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
            {"fortnight-sunday-weeks",
             "DTSTART;TZID=Europe/Berlin:20240305T090000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH,SU"},
            {"month-end", "DTSTART:20240131T120000Z\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1,-2"},
            {"date-until", "DTSTART;VALUE=DATE:20240401\r\nRRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20240410"},
            {"second-sunday-twice",
             "DTSTART;TZID=Europe/Berlin:20240114T093000\r\nRRULE:FREQ=MONTHLY;BYDAY=2SU;BYHOUR=9,17;BYMINUTE=30"},
            {"week-fifteen", "DTSTART;TZID=Europe/Berlin:20230101T080000\r\nRRULE:FREQ=YEARLY;BYWEEKNO=15;BYDAY=WE"},
            {"year-days", "DTSTART:20230101T060000Z\r\nRRULE:FREQ=YEARLY;BYYEARDAY=100,120;COUNT=4"},
            {"yearly-months",
             "DTSTART;TZID=Europe/Berlin:20230405T100000\r\nRRULE:FREQ=YEARLY;BYMONTH=4,5;BYDAY=1FR,-1MO"},
        });
    expectTheReferenceOccurrences(fixture);
}

// Rules whose wall-clock times meet the change to summer time, rules of the shapes libical
// steps wrongly, and exceptions of all-day series written with a time.
TEST(EventStoreDifferentialTest, DaylightSavingAndStepShapesMatchTheReferencePackage) {
    if (!hasPython()) {
        GTEST_SKIP() << "/usr/bin/python3 is missing (scripts/setup installs it)";
    }
    StoreFixture fixture;
    writeRules(
        fixture.root() / "shapes",
        {
            {"daily-in-the-gap", "DTSTART;TZID=Europe/Berlin:20240320T023000\r\nRRULE:FREQ=DAILY"},
            {"daily-in-the-gap-from-years-ago",
             "DTSTART;TZID=America/New_York:20200105T023000\r\nRRULE:FREQ=DAILY;INTERVAL=3"},
            {"start-in-the-gap", "DTSTART;TZID=Europe/Berlin:20240331T021500\r\nRRULE:FREQ=DAILY;COUNT=3"},
            {"seven-hourly", "DTSTART;TZID=Europe/Berlin:20190101T003000\r\nRRULE:FREQ=HOURLY;INTERVAL=7"},
            {"ninety-minutes", "DTSTART;TZID=Europe/Berlin:20240301T001000\r\nRRULE:FREQ=MINUTELY;INTERVAL=90"},
            {"fortnight-sunday-from-thursday",
             "DTSTART;TZID=Europe/Berlin:20240307T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU"},
            {"last-of-monday-tuesday",
             "DTSTART;TZID=Europe/Berlin:20240304T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU;BYSETPOS=-1"},
            {"three-weekly-sunday-weeks",
             "DTSTART:20240306T080000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=3;WKST=SU;BYDAY=MO,SA;COUNT=8"},
            {"fortnight-first-and-last",
             "DTSTART:20240311T070000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;BYHOUR=9,15;BYSETPOS=1,-1"},
            {"fortnight-in-april",
             "DTSTART;TZID=Europe/Berlin:20240102T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;BYMONTH=4"},
            {"every-25-hours-at-three-hours",
             "DTSTART:20240301T090000Z\r\nRRULE:FREQ=HOURLY;INTERVAL=25;BYHOUR=9,13,17"},
            {"three-hourly-on-weekdays",
             "DTSTART;TZID=Europe/"
             "Berlin:20240320T080000\r\nRRULE:FREQ=HOURLY;INTERVAL=3;BYDAY=MO,WE;BYHOUR=8,11,14,17"},
            {"ninety-minutes-in-the-morning",
             "DTSTART:20240325T090000Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=90;BYHOUR=9,10,11,12"},
        },
        "PT1H");
    writeRules(fixture.root() / "all-day",
               {
                   {"all-day-zoned-exceptions", "DTSTART;VALUE=DATE:20240401\r\nRRULE:FREQ=DAILY;COUNT=10\r\n"
                                                "EXDATE;TZID=Europe/Berlin:20240403T000000\r\n"
                                                "RDATE:20240420T000000Z\r\nRDATE;TZID=Asia/Tokyo:20240422T000000"},
               });
    expectTheReferenceOccurrences(fixture);
}

// The shapes of rule that the store steps itself instead of libical, in zones whose clocks
// change within the window, as whole files against the reference.
TEST(EventStoreDifferentialTest, RulesTheStoreStepsItselfMatchTheReferencePackageInZones) {
    if (!hasPython()) {
        GTEST_SKIP() << "/usr/bin/python3 is missing (scripts/setup installs it)";
    }
    StoreFixture fixture;
    writeRules(
        fixture.root() / "stepped",
        {
            {"last-day-of-month", "DTSTART;TZID=America/New_York:20240131T090000\r\nRRULE:FREQ=DAILY;BYMONTHDAY=-1"},
            {"last-friday", "DTSTART;TZID=Europe/Berlin:20240126T233000\r\n"
                            "RRULE:FREQ=DAILY;BYDAY=FR;BYMONTHDAY=-1,-2,-3,-4,-5,-6,-7"},
            {"three-days-first-and-last",
             "DTSTART;TZID=Asia/Tokyo:20240101T010000\r\nRRULE:FREQ=DAILY;INTERVAL=3;BYMONTHDAY=-1,1,29"},
            {"week-14-sunday", "DTSTART;TZID=Europe/Berlin:20230101T020000\r\nRRULE:FREQ=YEARLY;BYWEEKNO=14;BYDAY=SU"},
            {"monthly-two-hours", "DTSTART;TZID=America/New_York:20240120T050000\r\nRRULE:FREQ=MONTHLY;BYHOUR=11,5"},
            {"floating-yearly-month-day", "DTSTART:20231018T201500\r\nRRULE:FREQ=YEARLY;BYMONTHDAY=18"},
        },
        "PT1H");
    expectTheReferenceOccurrences(fixture);
}

} // namespace
} // namespace vantor::store::testing
