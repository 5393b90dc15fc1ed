// What the store says on the console about the files it reads: each thing once, however often
// a sync tool rewrites the file, and again only when it changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Folders nested under `base` until their path is longer than PATH_MAX, made and removed
// relative to their parents' descriptors (no call takes the whole path).
class TooDeepFolders {
public:
    explicit TooDeepFolders(const std::filesystem::path& base) {
        const std::string name(200, 'd');
        int parent = ::open(base.c_str(), O_DIRECTORY | O_CLOEXEC);
        for (std::size_t length = base.string().size(); length <= PATH_MAX; length += name.size() + 1) {
            ::mkdirat(parent, name.c_str(), 0700);
            const int child = ::openat(parent, name.c_str(), O_DIRECTORY | O_CLOEXEC);
            descriptors_.push_back(parent);
            parent = child;
        }
        descriptors_.push_back(parent);
        path = base;
        for (std::size_t i = 1; i < descriptors_.size(); ++i) {
            path /= name;
        }
    }
    ~TooDeepFolders() {
        const std::string name(200, 'd');
        for (std::size_t i = descriptors_.size() - 1; i > 0; --i) {
            ::unlinkat(descriptors_[i], "calendar/event.ics", 0);
            ::unlinkat(descriptors_[i], "calendar", AT_REMOVEDIR);
            ::close(descriptors_[i]);
            ::unlinkat(descriptors_[i - 1], name.c_str(), AT_REMOVEDIR);
        }
        ::close(descriptors_[0]);
    }
    TooDeepFolders(const TooDeepFolders&) = delete;
    TooDeepFolders& operator=(const TooDeepFolders&) = delete;

    // Writes a calendar with one event into the deepest folder.
    void writeCalendar(const std::string& text) const {
        ::mkdirat(descriptors_.back(), "calendar", 0700);
        const int file = ::openat(descriptors_.back(), "calendar/event.ics", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(file);
    }

    std::filesystem::path path; // longer than PATH_MAX

private:
    std::vector<int> descriptors_;
};

// A calendar folder whose path is longer than the system allows cannot be read by its path:
// the store says so in one line, however often it looks at the folders again.
TEST(EventStoreConsoleTest, AFolderWhosePathIsTooLongIsLeftOutWithOneLine) {
    StoreFixture fixture;
    const TooDeepFolders deep(fixture.root() / "home");
    deep.writeCalendar(goodText());
    ASSERT_FALSE(fixture.store().events(windowStart(), windowEnd()).empty());
    for (int look = 0; look < 3; ++look) {
        fixture.write("home/mixed/again-" + std::to_string(look) + ".ics", goodText());
        std::filesystem::create_directories(fixture.root() / ("home/new-" + std::to_string(look)));
        fixture.write("home/new-" + std::to_string(look) + "/event.ics", goodText()); // a look at every folder
        announce(fixture);
        fixture.store().events(windowStart(), windowEnd());
    }
    EXPECT_EQ(linesAbout(fixture, "PATH_MAX"), 1U) << ::testing::PrintToString(fixture.warnings());
}

} // namespace
} // namespace vantor::store::testing
