// What the store says on the console about the files it reads: each thing once, however often
// a sync tool rewrites the file, and again only when it changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

constexpr auto longestDelay = std::chrono::milliseconds(400); // as the fixture sets it

void announce(StoreFixture& fixture) {
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    while (fixture.scheduler().hasPending()) {
        fixture.scheduler().advance(longestDelay);
    }
}

std::size_t linesAbout(StoreFixture& fixture, const std::string& name) {
    const std::vector<std::string> warnings = fixture.warnings();
    return static_cast<std::size_t>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
        return line.find(name) != std::string::npos;
    }));
}

std::string goodText() {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:torn\r\n"
           "DTSTAMP:20240101T000000Z\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\nSUMMARY:torn\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// An external writer that leaves the file torn for a moment on every change: the store says
// "skipping" once while the file stays torn, and once more after it was whole in between.
TEST(EventStoreConsoleTest, AFileLeftTornByEveryChangeIsReportedOncePerState) {
    StoreFixture fixture;
    ASSERT_FALSE(fixture.store().events(windowStart(), windowEnd()).empty());
    const std::string whole = goodText();
    for (int change = 0; change < 5; ++change) {
        fixture.write("home/mixed/torn.ics", whole.substr(0, whole.size() / 2 + static_cast<std::size_t>(change)));
        announce(fixture);
        fixture.store().events(windowStart(), windowEnd());
    }
    EXPECT_EQ(linesAbout(fixture, "torn.ics"), 1U) << ::testing::PrintToString(fixture.warnings());

    fixture.write("home/mixed/torn.ics", whole);
    announce(fixture);
    fixture.store().events(windowStart(), windowEnd());
    fixture.write("home/mixed/torn.ics", whole.substr(0, 40));
    announce(fixture);
    fixture.store().events(windowStart(), windowEnd());
    EXPECT_EQ(linesAbout(fixture, "torn.ics"), 2U) << ::testing::PrintToString(fixture.warnings());
}

} // namespace
} // namespace vantor::store::testing
