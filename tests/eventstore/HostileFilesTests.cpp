// A calendar of hostile files (written by make_hostile_files.py) beside the fixture
// calendars: the store reads it in bounded work, skips what is too costly with a warning, and
// answers for every other calendar as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

std::vector<std::string> titlesIn(EventStore& store, const std::string& calendar, TimePoint from, TimePoint to) {
    std::vector<std::string> titles;
    for (const StoreEvent& event : store.events(from, to, std::vector<std::string>{calendar})) {
        titles.emplace_back(event.title().str());
    }
    return titles;
}

TEST(EventStoreHostileFilesTest, HostileFilesAreBoundedAndTheOtherCalendarsStillAnswer) {
    StoreFixture fixture;
    runProgram({"/usr/bin/python3", VANTOR_HOSTILE_FILES_SCRIPT, (fixture.root() / "hostile").string()});

    const auto team = titlesIn(fixture.store(), "work/team", windowStart(), windowEnd());
    EXPECT_EQ(team.size(), 6U) << "the other calendars answer as without the hostile one";

    const auto hostile = titlesIn(fixture.store(), "hostile", utc(2024, 4, 10), utc(2024, 4, 11));
    EXPECT_THAT(hostile, Contains("zone-299")) << "each of three hundred zones is read";
    EXPECT_THAT(hostile, Contains("rscale"));
    const auto early = titlesIn(fixture.store(), "hostile", utc(2000, 1, 1), utc(2000, 1, 1, 0, 1));
    EXPECT_THAT(early, Contains("counted")) << "a rule counting to a billion still shows its first occurrences";

    const auto warnings = fixture.warnings();
    EXPECT_THAT(warnings, Contains(HasSubstr("\"Hostile/Secondly\"")));
    EXPECT_THAT(warnings, Contains(HasSubstr("hostile/counted.ics has COUNT=1000000000")));
    EXPECT_THAT(warnings, Contains(HasSubstr("hostile/secondly-000.ics repeats too often")));
    EXPECT_THAT(warnings, Contains(HasSubstr("hostile/long-line.ics: a line is longer than")));
    EXPECT_THAT(warnings, Contains(HasSubstr("hostile/huge.ics: the file is larger than")));
    EXPECT_THAT(warnings, Contains(HasSubstr("\"NOSUCH\"")));
}

} // namespace
} // namespace vantor::store::testing
