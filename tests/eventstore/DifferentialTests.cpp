#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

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
            ours[(fixture.root() / event.itemIdentifier().str()).string()].insert({seconds(event.start()), seconds(event.end())});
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
            EXPECT_EQ(got, wantWithAccepted) << relative << " in " << zone;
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

// Repeat rules as calendar programs write them, with the parts that a rule kept in a
// shortened form could lose: set positions, week starts, negative days, week and year days,
// a date UNTIL, hour and minute lists.
TEST(EventStoreDifferentialTest, RulesOfEveryKindMatchTheReferencePackage) {
    if (!hasPython()) {
        GTEST_SKIP() << "/usr/bin/python3 is missing (scripts/setup installs it)";
    }
    StoreFixture fixture;
    const auto folder = fixture.root() / "rules";
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<std::string, std::string>> rules{
        {"last-workday", "DTSTART;TZID=Europe/Berlin:20240131T170000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
        {"fortnight-sunday-weeks", "DTSTART;TZID=Europe/Berlin:20240305T090000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH,SU"},
        {"month-end", "DTSTART:20240131T120000Z\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1,-2"},
        {"date-until", "DTSTART;VALUE=DATE:20240401\r\nRRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20240410"},
        {"second-sunday-twice", "DTSTART;TZID=Europe/Berlin:20240114T093000\r\nRRULE:FREQ=MONTHLY;BYDAY=2SU;BYHOUR=9,17;BYMINUTE=30"},
        {"week-fifteen", "DTSTART;TZID=Europe/Berlin:20230101T080000\r\nRRULE:FREQ=YEARLY;BYWEEKNO=15;BYDAY=WE"},
        {"year-days", "DTSTART:20230101T060000Z\r\nRRULE:FREQ=YEARLY;BYYEARDAY=100,120;COUNT=4"},
        {"yearly-months", "DTSTART;TZID=Europe/Berlin:20230405T100000\r\nRRULE:FREQ=YEARLY;BYMONTH=4,5;BYDAY=1FR,-1MO"},
    };
    for (const auto& [name, timing] : rules) {
        std::ofstream(folder / (name + ".ics"), std::ios::binary)
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" << name
            << "\r\nDTSTAMP:20240101T000000Z\r\n" << timing << "\r\nDURATION:P1D\r\nSUMMARY:" << name
            << "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    expectTheReferenceOccurrences(fixture);
}

} // namespace
} // namespace vantor::store::testing
