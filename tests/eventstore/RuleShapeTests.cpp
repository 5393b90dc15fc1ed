#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/eventstore/internal/RuleIterator.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

// One repeat rule from its first start, and the latest start looked at.
struct RuleCase {
    std::string name;
    std::string dtstart; // YYYYMMDDTHHMMSS, or YYYYMMDD for a series of dates
    std::string rule;
    std::string latest;
};

std::string timeText(const icaltimetype& time) {
    char text[20];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

// The store's starts of a rule on the wall clock, as the reference prints them.
std::string ourStarts(const RuleCase& rule) {
    const icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.rule.c_str());
    if (parsed.freq == ICAL_NO_RECURRENCE) {
        return "!";
    }
    const icaltimetype dtstart = icaltime_from_string(rule.dtstart.c_str());
    const icaltimetype latest = icaltime_from_string(rule.latest.c_str());
    const auto iterator = ruleIterator(parsed, dtstart);
    if (iterator == nullptr) {
        return "!";
    }
    std::string starts;
    for (int found = 0; found < 60; ++found) {
        const icaltimetype next = iterator->next();
        if (icaltime_is_null_time(next) || icaltime_compare(next, latest) > 0) {
            break;
        }
        starts += (starts.empty() ? "" : " ") + timeText(next);
    }
    return starts;
}

// The reference package's starts of each rule, by name.
std::map<std::string, std::string> referenceStarts(const std::vector<RuleCase>& rules) {
    TemporaryFolder folder;
    const std::filesystem::path list = folder.path() / "rules.tsv";
    {
        std::ofstream out(list);
        for (const RuleCase& rule : rules) {
            out << rule.name << '\t' << rule.dtstart << '\t' << rule.rule << '\t' << rule.latest << '\n';
        }
    }
    std::map<std::string, std::string> starts;
    std::istringstream lines(runProgram({"/usr/bin/python3", VANTOR_RULE_STARTS_SCRIPT, list.string()}));
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        starts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return starts;
}

bool hasPython() { return ::access("/usr/bin/python3", X_OK) == 0; }

// Compares the store's starts with the reference's; `synchronized` first moves each DTSTART
// to the rule's first start, as calendar programs write it (where the rule does not give
// DTSTART, the package and RFC 5545 part on whether it counts), which leaves the package's
// starts as they are.
void expectTheReferenceStarts(std::vector<RuleCase> rules, bool synchronized = false) {
    const std::map<std::string, std::string> expected = referenceStarts(rules);
    int compared = 0;
    for (RuleCase& rule : rules) {
        const auto found = expected.find(rule.name);
        ASSERT_NE(found, expected.end()) << rule.name;
        if (found->second == "!" || (synchronized && found->second.empty())) {
            continue; // the package gave up on it, or it has no start to move to
        }
        if (synchronized) {
            rule.dtstart = found->second.substr(0, found->second.find(' '));
        }
        ++compared;
        EXPECT_EQ(ourStarts(rule), found->second)
            << rule.name << ": DTSTART " << rule.dtstart << ", RRULE:" << rule.rule;
    }
    EXPECT_GT(compared, static_cast<int>(rules.size()) / 2);
}

// The shapes of rule that libical 3.0 steps wrongly, each found by the random rules below or
// seen in a calendar file, and stepped by the store itself.
TEST(EventStoreRuleShapeTest, ShapesLibicalStepsWronglyMatchTheReferencePackage) {
    if (!hasPython()) {
        GTEST_SKIP() << "/usr/bin/python3 is missing (scripts/setup installs it)";
    }
    expectTheReferenceStarts({
        {"daily-last-day-of-month", "20270131T090000", "FREQ=DAILY;BYMONTHDAY=-1", "20270630T235959"},
        {"daily-last-friday", "20270129T090000", "FREQ=DAILY;BYDAY=FR;BYMONTHDAY=-1,-2,-3,-4,-5,-6,-7",
         "20270630T235959"},
        {"daily-three-days-first-and-last", "20270101T090000", "FREQ=DAILY;INTERVAL=3;BYMONTHDAY=-1,1,29",
         "20271231T235959"},
        {"yearly-week-52-sunday", "20230101T100000", "FREQ=YEARLY;BYWEEKNO=52;BYDAY=SU", "20300101T000000"},
        {"yearly-week-1-monday-in-december", "20241230T080000", "FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO", "20300101T000000"},
        {"yearly-week-18", "20220502T111500", "FREQ=YEARLY;BYWEEKNO=18", "20250101T000000"},
        {"yearly-month-day-every-month", "20241018T201500", "FREQ=YEARLY;BYMONTHDAY=18", "20260101T000000"},
        {"yearly-last-days", "20230529T204500", "FREQ=YEARLY;BYMONTHDAY=-3", "20250101T000000"},
        {"yearly-year-days-and-hours", "20250825T231500",
         "FREQ=YEARLY;BYYEARDAY=-129,125,322;BYHOUR=3,23;BYSETPOS=-3;UNTIL=20270615T120000", "20300101T000000"},
        {"yearly-two-hours", "20270119T221500", "FREQ=YEARLY;BYHOUR=22,1", "20300101T000000"},
        {"monthly-hours-out-of-order", "20240120T050000", "FREQ=MONTHLY;BYHOUR=11,5;COUNT=6", "20300101T000000"},
        {"weekly-hours-out-of-order", "20190814T143000", "FREQ=WEEKLY;BYHOUR=15,14", "20200101T000000"},
        {"weekly-weekday-twice", "20250609T154500", "FREQ=WEEKLY;BYDAY=WE,MO,WE;WKST=TH", "20260101T000000"},
        {"weekly-in-months", "20250507T161500", "FREQ=WEEKLY;BYMONTH=5;BYDAY=WE,WE;UNTIL=20260615T120000",
         "20300101T000000"},
        {"daily-last-tuesday-of-some", "20250325T054500", "FREQ=DAILY;BYMONTHDAY=-9,-6,-7,-19;BYDAY=TU;BYSETPOS=-1",
         "20270101T000000"},
        {"daily-counted-from-the-end", "20260329T200000", "FREQ=DAILY;INTERVAL=3;BYMONTHDAY=-11,-7,-3;COUNT=16",
         "20300101T000000"},
    });
}

// Random rules of every frequency above the hour with every day and time part, against the
// reference package: a fixed seed, so that a failure names the same rules every run.
TEST(EventStoreRuleShapeTest, RandomRulesMatchTheReferencePackage) {
    if (!hasPython()) {
        GTEST_SKIP() << "/usr/bin/python3 is missing (scripts/setup installs it)";
    }
    std::mt19937 random(20270131);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto chance = [&](int percent) { return pick(1, 100) <= percent; };
    static const char* const frequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    static const char* const days[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    const auto list = [&](int count, int low, int high, bool negative) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            int value = pick(low, high);
            if (negative && chance(40)) {
                value = -value;
            }
            text += (i == 0 ? "" : ",") + std::to_string(value);
        }
        return text;
    };
    std::vector<RuleCase> rules;
    for (int index = 0; index < 400; ++index) {
        const std::string freq = frequencies[pick(0, 3)];
        std::string rule = "FREQ=" + freq;
        if (chance(40)) {
            rule += ";INTERVAL=" + std::to_string(pick(2, 4));
        }
        const bool yearly = freq == "YEARLY";
        const bool monthly = freq == "MONTHLY";
        if (chance(yearly ? 40 : 20)) {
            rule += ";BYMONTH=" + list(pick(1, 3), 1, 12, false);
        }
        if (yearly && chance(25)) {
            // Neither the first nor the last weeks: the package numbers the first days of some
            // years wrongly (2022-01-01 and 2022-01-02 as week 53 of 2021, which has 52 weeks).
            // The table above holds those weeks.
            rule += ";BYWEEKNO=" + list(pick(1, 2), 2, 51, true);
        } else if (yearly && chance(15)) {
            rule += ";BYYEARDAY=" + list(pick(1, 3), 1, 366, true);
        }
        if (freq != "WEEKLY" && chance(40)) {
            rule += ";BYMONTHDAY=" + list(pick(1, 4), 1, 31, true);
        }
        if (chance(50)) {
            // Positioned and plain weekdays are not mixed: the package keeps only the days
            // that are both, where RFC 5545 lists alternatives.
            const bool positioned = (monthly || (yearly && rule.find("BYWEEKNO") == std::string::npos)) && chance(40);
            rule += ";BYDAY=";
            const int count = pick(1, 3);
            for (int i = 0; i < count; ++i) {
                rule += (i == 0 ? "" : ",") +
                        (positioned ? std::to_string(pick(1, 4) * (chance(40) ? -1 : 1)) : std::string()) +
                        days[pick(0, 6)];
            }
        }
        if (chance(15)) {
            rule += ";BYHOUR=" + list(pick(1, 2), 0, 23, false);
        }
        if (freq != "WEEKLY" && chance(20)) {
            // The package counts the set positions of the first week from DTSTART on, not from
            // the week's start; weekly set positions are checked against fixed rules elsewhere.
            rule += ";BYSETPOS=" + list(1, 1, 3, true);
        }
        if (chance(25)) {
            rule += std::string(";WKST=") + days[pick(0, 6)];
        }
        if (chance(20)) {
            rule += ";COUNT=" + std::to_string(pick(1, 20));
        } else if (chance(15)) {
            rule += ";UNTIL=" + std::to_string(pick(2024, 2030)) + "0615T120000";
        }
        char dtstart[20];
        std::snprintf(dtstart, sizeof dtstart, "%04d%02d%02dT%02d%02d00", pick(2019, 2027), pick(1, 12), pick(1, 28),
                      pick(0, 23), pick(0, 3) * 15);
        rules.push_back({"rule-" + std::to_string(index), dtstart, rule, "20330101T000000"});
    }
    expectTheReferenceStarts(rules, true);
}

} // namespace
} // namespace vantor::store::testing
