// A calendar of hostile files (written by make_hostile_files.py) beside the fixture
// calendars: the store reads it in bounded work, skips what is too costly with a warning, and
// answers for every other calendar as before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/eventstore/StoreFixture.h"
#include "tests/support/BytesRead.h"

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

TEST(EventStoreHostileFilesTest, AFileOfAGigabyteIsSkippedWithoutReadingIt) {
    StoreFixture fixture;
    const auto ownWarnings = [&fixture] {
        std::size_t count = 0;
        for (const std::string& warning : fixture.warnings()) {
            count += warning.find("big/huge.ics: the file is larger than 8 MiB") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    std::filesystem::create_directories(fixture.root() / "big");
    fixture.write("big/small.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:small\r\n"
                                   "DTSTART:20240410T100000Z\r\nSUMMARY:small\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    fixture.write("big/huge.ics", "");
    std::filesystem::resize_file(fixture.root() / "big/huge.ics", std::uintmax_t{1} << 30); // sparse: no disk

    const std::uint64_t before = test::bytesReadByThisProcess();
    const auto titles = titlesIn(fixture.store(), "big", utc(2024, 4, 10), utc(2024, 4, 11));
    const std::uint64_t read = test::bytesReadByThisProcess() - before;

    EXPECT_EQ(titles, std::vector<std::string>{"small"});
    EXPECT_EQ(ownWarnings(), 1U);
    // The fixture's own calendars and the small file, and nothing of the gigabyte.
    EXPECT_LT(read, std::uint64_t{1} << 20);
}

} // namespace
} // namespace vantor::store::testing
