#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/eventstore/internal/FolderWatcher.h"
#include "platform/files/RegularFile.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

constexpr auto longestDelay = std::chrono::milliseconds(400); // as the fixture sets it

std::string eventText(const std::string& uid) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\nSUMMARY:" + uid +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::size_t eventsIn(EventStore& store, const std::string& calendar) {
    return store.events(windowStart(), windowEnd(), std::vector<std::string>{calendar}).size();
}

// Lets the store see what happened: waits for the watcher to report it and runs every
// announcement that follows (a look at all folders may ask for another).
void announce(StoreFixture& fixture) {
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    while (fixture.scheduler().hasPending()) {
        fixture.scheduler().advance(longestDelay);
    }
}

TEST(EventStoreWatchTest, AChangeDuringALongBurstIsAnnouncedWithinTheLongestDelay) {
    StoreFixture fixture;
    std::atomic<int> notified{0};
    const StoreSubscription subscription = fixture.store().subscribe([&] { ++notified; });
    ASSERT_EQ(eventsIn(fixture.store(), "home/mixed"), 1U);

    // A sync tool writes a file every 50 ms, well within the 100 ms quiet period, for 2 s.
    std::chrono::milliseconds elapsed{0};
    for (int file = 0; file < 40 && notified == 0; ++file) {
        const int scheduled = fixture.scheduler().scheduledCount();
        fixture.write("home/mixed/burst-" + std::to_string(file) + ".ics", eventText("burst-" + std::to_string(file)));
        ASSERT_TRUE(fixture.scheduler().waitForScheduledMoreThan(scheduled));
        fixture.scheduler().advance(std::chrono::milliseconds(50));
        elapsed += std::chrono::milliseconds(50);
    }
    ASSERT_EQ(notified, 1) << "the burst went on for " << elapsed.count() << " ms without an announcement";
    EXPECT_LE(elapsed, longestDelay);
    EXPECT_GE(eventsIn(fixture.store(), "home/mixed"), 2U) << "the first file of the burst is read";
}

TEST(EventStoreWatchTest, AnInPlaceRewriteIsReadAgainWithoutTheOtherFiles) {
    StoreFixture fixture;
    ASSERT_EQ(eventsIn(fixture.store(), "home/mixed"), 1U);
    fixture.write("home/mixed/one.ics", eventText("one"));
    announce(fixture);
    ASSERT_EQ(eventsIn(fixture.store(), "home/mixed"), 2U);
    fixture.write("home/mixed/one.ics",
                  eventText("one").replace(eventText("one").find("20240410T10"), 11, "20240601T10"));
    announce(fixture);
    EXPECT_EQ(eventsIn(fixture.store(), "home/mixed"), 1U) << "the rewritten event moved out of the window";
}

// A rewrite in place that keeps the size, within the tick of the file system's clock, leaves
// the file's stamp (device, inode, size, modification time) as it was: the store reads it.
TEST(EventStoreWatchTest, ASameSizeRewriteWithinOneTickOfTheClockIsRead) {
    StoreFixture fixture;
    ASSERT_EQ(eventsIn(fixture.store(), "home/mixed"), 1U);
    const std::filesystem::path path = fixture.root() / "home/mixed/one.ics";
    fixture.write("home/mixed/one.ics", eventText("one"));
    const auto tick = std::filesystem::last_write_time(path);
    announce(fixture);
    ASSERT_EQ(eventsIn(fixture.store(), "home/mixed"), 2U);
    const auto before = files::stampOf(path);

    std::string moved = eventText("one");
    moved.replace(moved.find("20240410T10"), 11, "20240601T10");
    fixture.write("home/mixed/one.ics", moved);
    std::filesystem::last_write_time(path, tick); // as if in the same tick
    ASSERT_EQ(files::stampOf(path), before) << "the stamp does not tell the rewrite";
    announce(fixture);
    EXPECT_EQ(eventsIn(fixture.store(), "home/mixed"), 1U) << "the rewritten event moved out of the window";
}

// A change to the folders that once left the watcher blind, and where a new item is then
// written; the store must show it after the announcement.
struct BlindingCase {
    std::string name;
    std::function<void(StoreFixture&, const std::filesystem::path& outside)> change;
    std::string newItem;    // relative to the root
    std::string calendar;   // the calendar that shows it
    std::size_t events = 1; // in that calendar then
};

class EventStoreBlindnessTest : public ::testing::TestWithParam<BlindingCase> {};

TEST_P(EventStoreBlindnessTest, ChangesAreAnnouncedAgainAndTheStoreReloads) {
    const BlindingCase& blinding = GetParam();
    TemporaryFolder outside;
    StoreFixture fixture;
    ASSERT_EQ(eventsIn(fixture.store(), "home/mixed"), 1U);
    blinding.change(fixture, outside.path());
    std::atomic<int> notified{0};
    const StoreSubscription subscription = fixture.store().subscribe([&] { ++notified; });
    fixture.write(blinding.newItem, eventText("new"));
    announce(fixture);
    EXPECT_GE(notified, 1);
    EXPECT_EQ(eventsIn(fixture.store(), blinding.calendar), blinding.events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventStoreBlindnessTest,
    ::testing::Values(BlindingCase{"CalendarMovedAwayAndMadeAgain",
                                   [](StoreFixture& fixture, const std::filesystem::path& outside) {
                                       std::filesystem::rename(fixture.root() / "home/mixed", outside / "mixed");
                                       announce(fixture);
                                       std::filesystem::create_directories(fixture.root() / "home/mixed");
                                       announce(fixture);
                                   },
                                   "home/mixed/new.ics", "home/mixed"},
                      BlindingCase{"FolderRenamedWithinTheRoot",
                                   [](StoreFixture& fixture, const std::filesystem::path&) {
                                       std::filesystem::rename(fixture.root() / "home", fixture.root() / "house");
                                       announce(fixture);
                                       ASSERT_EQ(eventsIn(fixture.store(), "house/mixed"), 1U);
                                       std::filesystem::create_directories(fixture.root() / "home/mixed");
                                       announce(fixture);
                                   },
                                   "home/mixed/new.ics", "home/mixed"},
                      BlindingCase{"FolderRenamedWithinTheRootKeepsWatchingUnderItsNewName",
                                   [](StoreFixture& fixture, const std::filesystem::path&) {
                                       std::filesystem::rename(fixture.root() / "home", fixture.root() / "house");
                                       announce(fixture);
                                   },
                                   "house/mixed/new.ics", "house/mixed", 2},
                      BlindingCase{"RootDeletedAndMadeAgain",
                                   [](StoreFixture& fixture, const std::filesystem::path&) {
                                       std::filesystem::remove_all(fixture.root());
                                       announce(fixture);
                                       ASSERT_TRUE(fixture.store().calendars(EntityType::event).empty());
                                       std::filesystem::create_directories(fixture.root() / "fresh");
                                       announce(fixture);
                                   },
                                   "fresh/new.ics", "fresh"},
                      BlindingCase{"RootMadeAfterTheStart",
                                   [](StoreFixture& fixture, const std::filesystem::path&) {
                                       std::filesystem::remove_all(fixture.root());
                                       fixture.remake([](EventStore::Options&) {});
                                       ASSERT_TRUE(fixture.store().calendars(EntityType::event).empty());
                                       std::filesystem::create_directories(fixture.root() / "first-sync");
                                       announce(fixture);
                                   },
                                   "first-sync/new.ics", "first-sync"}),
    [](const ::testing::TestParamInfo<BlindingCase>& row) { return row.param.name; });

// Collects what a watcher reports.
class Reports {
public:
    void add(FolderChanges changes) {
        const std::lock_guard lock(mutex_);
        all_.merge(std::move(changes));
        arrived_.notify_all();
    }
    // Waits until a change of the named file was reported; returns everything reported.
    FolderChanges waitFor(const std::filesystem::path& file) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(10), [&] {
            const auto folder = all_.files.find(file.parent_path());
            return folder != all_.files.end() && folder->second.count(file.filename().string()) != 0;
        });
        return all_;
    }
    bool rescanned() {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return all_.rescan; });
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    FolderChanges all_;
};

TEST(FolderWatcherTest, AFolderMovedOutOfTheRootIsNoLongerHeard) {
    TemporaryFolder root;
    TemporaryFolder outside;
    root.write("cal/a.ics", eventText("a"));
    Reports reports;
    FolderWatcher watcher(root.path(), [&](FolderChanges changes) { reports.add(std::move(changes)); });
    watcher.watch(root.path());
    watcher.watch(root.path() / "cal");
    watcher.keepOnly({root.path(), root.path() / "cal"});

    std::filesystem::rename(root.path() / "cal", outside.path() / "cal");
    ASSERT_TRUE(reports.rescanned());
    outside.write("cal/late.ics", eventText("late"));
    const auto sentinel = root.write("sentinel.ics", eventText("sentinel"));
    const FolderChanges reported = reports.waitFor(sentinel);
    ASSERT_EQ(reported.files.count(root.path()), 1U) << "the sentinel was reported";
    for (const auto& [folder, names] : reported.files) {
        EXPECT_EQ(names.count("late.ics"), 0U) << "reported from " << folder;
    }
}

TEST(FolderWatcherTest, FilesAreReportedByName) {
    TemporaryFolder root;
    root.write("cal/a.ics", eventText("a"));
    Reports reports;
    FolderWatcher watcher(root.path(), [&](FolderChanges changes) { reports.add(std::move(changes)); });
    watcher.watch(root.path());
    watcher.watch(root.path() / "cal");
    watcher.keepOnly({root.path(), root.path() / "cal"});
    const auto file = root.write("cal/b.ics", eventText("b"));
    const FolderChanges reported = reports.waitFor(file);
    EXPECT_FALSE(reported.rescan) << "a file written needs no look at every folder";
    EXPECT_EQ(reported.files.at(root.path() / "cal").count("b.ics"), 1U);
}

} // namespace
} // namespace vantor::store::testing
