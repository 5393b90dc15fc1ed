#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

constexpr auto quiet = std::chrono::milliseconds(100);

std::string eventText(const std::string& uid, const std::string& title) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240410T100000Z\r\nDTEND:20240410T110000Z\r\nSUMMARY:" + title +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::size_t eventsIn(EventStore& store, const std::string& calendar) {
    return store.events(windowStart(), windowEnd(), std::vector<std::string>{calendar}).size();
}

// Puts a whole file in place at once, as a sync program does, so that the watcher reports it
// in one event: a file written in place may be reported in two batches on a busy machine.
void placeWhole(const StoreFixture& fixture, const std::string& relativePath, const std::string& text) {
    const std::filesystem::path target = fixture.root() / relativePath;
    const std::filesystem::path staged =
        fixture.root().parent_path() / (fixture.root().filename().string() + "-" + target.filename().string());
    std::ofstream(staged, std::ios::binary) << text;
    std::filesystem::rename(staged, target);
}

TEST(EventStoreChangeTest, ABurstOfChangesIsAnnouncedOnceAfterTheQuietPeriod) {
    StoreFixture fixture;
    std::atomic<int> notified{0};
    const StoreSubscription subscription = fixture.store().subscribe([&] { ++notified; });
    ASSERT_EQ(eventsIn(fixture.store(), "home/mixed"), 1U);

    placeWhole(fixture, "home/mixed/a.ics", eventText("a", "A"));
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    fixture.scheduler().advance(quiet - std::chrono::milliseconds(1));
    EXPECT_EQ(notified, 0) << "not while the folder is still changing";
    const int scheduled = fixture.scheduler().scheduledCount();
    placeWhole(fixture, "home/mixed/b.ics", eventText("b", "B"));
    // The store reads what the watcher reported: once it has seen the second write, the burst
    // goes on and one announcement follows.
    ASSERT_TRUE(fixture.scheduler().waitForScheduledMoreThan(scheduled));
    fixture.scheduler().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(notified, 0) << "the second change moved the announcement on";
    while (notified == 0) {
        ASSERT_TRUE(fixture.scheduler().waitForPending());
        fixture.scheduler().advance(quiet);
    }
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(eventsIn(fixture.store(), "home/mixed"), 3U);
}

TEST(EventStoreChangeTest, NewAndRemovedCalendarsAndFilesAreSeenAfterTheAnnouncement) {
    StoreFixture fixture;
    std::atomic<int> notified{0};
    const StoreSubscription subscription = fixture.store().subscribe([&] { ++notified; });
    ASSERT_EQ(fixture.store().calendars(EntityType::event).size(), 5U);

    std::filesystem::create_directories(fixture.root() / "work" / "new");
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    fixture.scheduler().advance(quiet);
    fixture.write("work/new/x.ics", eventText("x", "X"));
    std::filesystem::remove(fixture.root() / "home/mixed/dinner.ics");
    // The write and the removal may come in two batches, each announced after its quiet period.
    for (int batch = 0;
         batch < 2 && (eventsIn(fixture.store(), "work/new") != 1U || eventsIn(fixture.store(), "home/mixed") != 0U);
         ++batch) {
        ASSERT_TRUE(fixture.scheduler().waitForPending());
        fixture.scheduler().advance(quiet);
    }

    EXPECT_EQ(eventsIn(fixture.store(), "work/new"), 1U) << "the new folder is watched and read";
    EXPECT_EQ(eventsIn(fixture.store(), "home/mixed"), 0U);
    EXPECT_GE(notified, 2);
}

// A folder that keeps its settings files stays a calendar when its last item goes; what the
// store had made of that item must go with it.
TEST(EventStoreChangeTest, TheLastItemOfACalendarFolderRemovedLeavesNoOccurrenceBehind) {
    StoreFixture fixture;
    ASSERT_EQ(eventsIn(fixture.store(), "home/birthdays"), 1U) << "the occurrences are made and kept";

    std::filesystem::remove(fixture.root() / "home/birthdays/ada.ics");
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    fixture.scheduler().advance(quiet);

    EXPECT_EQ(fixture.store().calendars(EntityType::event).size(), 5U) << "still a calendar, now empty";
    EXPECT_EQ(eventsIn(fixture.store(), "home/birthdays"), 0U);
    for (const StoreEvent& event : fixture.store().events(windowStart(), windowEnd())) {
        EXPECT_NE(event.title().str(), "Ada's birthday");
    }
}

// Every occurrence of a year, as the grid and lists see them: several cached time windows.
std::vector<std::string> yearAsListed(EventStore& store) {
    std::vector<std::string> lines;
    for (const StoreEvent& event : store.events(utc(2024, 1, 1), utc(2025, 1, 1))) {
        lines.push_back(std::to_string(event.start().time_since_epoch().count()) + " " +
                        std::to_string(event.end().time_since_epoch().count()) + " " +
                        std::string(event.itemIdentifier().str()) + " " + std::string(event.title().str()) + " " +
                        std::string(event.calendar().identifier.str()));
    }
    return lines;
}

// The same as a store that reads the folders afresh.
std::vector<std::string> yearAsReadAfresh(const StoreFixture& fixture) {
    EventStore::Options options;
    options.currentTimeZone = [] { return std::string("Europe/Berlin"); };
    options.warning = [](const std::string&) {};
    EventStore fresh(fixture.root(), std::move(options));
    return yearAsListed(fresh);
}

std::string weeklyText(const std::string& uid, const std::string& title, const std::string& rule) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240304T090000Z\r\nDTEND:20240304T093000Z\r\nRRULE:" + rule +
           "\r\nSUMMARY:" + title + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The windows already made keep the occurrences of the files that did not change: the changed
// ones lose theirs and bring their new ones, in the order a fresh read gives.
TEST(EventStoreChangeTest, WindowsMadeBeforeAChangeShowWhatAFreshReadShows) {
    StoreFixture fixture;
    const std::vector<std::string> before = yearAsListed(fixture.store());
    ASSERT_EQ(before, yearAsReadAfresh(fixture));

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"a repeating event repeats differently",
         [&] {
             placeWhole(fixture, "work/team/weekly.ics", weeklyText("weekly", "Weekly now", "FREQ=WEEKLY;COUNT=20"));
         }},
        {"a new file starts when another does, in a calendar that sorts first",
         [&] {
             placeWhole(fixture, "home/mixed/same-start.ics", weeklyText("same", "Same start", "FREQ=WEEKLY;COUNT=3"));
         }},
        {"a file is removed", [&] { std::filesystem::remove(fixture.root() / "home/mixed/dinner.ics"); }},
        {"a file becomes unreadable", [&] { placeWhole(fixture, "work/team/review.ics", "BEGIN:VCALENDAR\r\n"); }},
        {"a file says what it said before",
         [&] {
             placeWhole(fixture, "home/mixed/same-start.ics", weeklyText("same", "Same start", "FREQ=WEEKLY;COUNT=3"));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const std::vector<std::string> expected = yearAsReadAfresh(fixture);
        for (int batch = 0; batch < 3 && yearAsListed(fixture.store()) != expected; ++batch) {
            ASSERT_TRUE(fixture.scheduler().waitForPending());
            fixture.scheduler().advance(quiet);
        }
        EXPECT_EQ(yearAsListed(fixture.store()), expected);
    }
    EXPECT_NE(yearAsListed(fixture.store()), before);
}

// Binds a Unix socket at `path`: a file that stat sees and open refuses. Closed when the
// returned descriptor goes; the socket file stays.
files::FileDescriptor socketAt(const std::filesystem::path& path) {
    files::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return socket;
}

// A file that cannot be read, or is gone by the time it is read, is left out without a
// warning, by the running store as by a fresh one, until it can be read again.
TEST(EventStoreChangeTest, AFileThatCannotBeReadIsLeftOutUntilItCanBeReadAgain) {
    StoreFixture fixture;
    const std::string item = "work/team/review.ics";
    const std::filesystem::path path = fixture.root() / item;
    const std::string original = fixture.read(item);
    const std::string title = "Design review";
    ASSERT_TRUE(fixture.store().item(item).has_value());
    const auto shows = [&](EventStore& store, const std::string& wanted) {
        const auto events = store.events(utc(2024, 1, 1), utc(2025, 1, 1));
        return std::any_of(events.begin(), events.end(), [&](const StoreEvent& event) {
            return event.itemIdentifier() == item && event.title() == wanted;
        });
    };
    ASSERT_TRUE(shows(fixture.store(), title));

    struct Step {
        const char* name;
        std::function<void()> change;
        bool readable;
        std::string title;
    };
    const std::vector<Step> steps{
        {"a file becomes a socket",
         [&] {
             std::filesystem::remove(path);
             socketAt(path);
         },
         false, ""},
        {"the file is back", [&] { placeWhole(fixture, item, original); }, true, title},
        {"a file becomes a link to nothing",
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_symlink("nowhere.ics", path);
         },
         false, ""},
        {"the file is back again", [&] { placeWhole(fixture, item, original); }, true, title},
        {"a file shrinks in place",
         [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << eventText("review", "Shorter"); }, true,
         "Shorter"},
        {"a file goes", [&] { std::filesystem::remove(path); }, false, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t warningsBefore = fixture.warnings().size();
        step.change();
        const std::vector<std::string> expected = yearAsReadAfresh(fixture);
        for (int batch = 0; batch < 3 && yearAsListed(fixture.store()) != expected; ++batch) {
            ASSERT_TRUE(fixture.scheduler().waitForPending());
            fixture.scheduler().advance(quiet);
        }
        EXPECT_EQ(yearAsListed(fixture.store()), expected);
        EXPECT_EQ(fixture.store().item(item).has_value(), step.readable);
        if (step.readable) {
            EXPECT_TRUE(shows(fixture.store(), step.title));
        }
        EXPECT_EQ(fixture.warnings().size(), warningsBefore) << "as before: such a file is left out silently";
    }
}

std::string reminderText(const std::string& uid, const std::string& title, const std::string& due) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nDTSTAMP:20240101T000000Z\r\nDUE:" + due + "\r\nSUMMARY:" + title + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

std::vector<std::string> reminderTitles(EventStore& store) {
    std::vector<std::string> titles;
    for (const StoreReminder& reminder : store.incompleteReminders(windowStart(), windowEnd())) {
        titles.emplace_back(reminder.title.str());
    }
    return titles;
}

TEST(EventStoreChangeTest, RemindersChangedOnDiskAreSeenAfterTheAnnouncement) {
    StoreFixture fixture;
    ASSERT_THAT(reminderTitles(fixture.store()), ::testing::ElementsAre("Call the New York office", "Taxes"));

    fixture.write("home/mixed/early.ics", reminderText("early", "Early", "20240401T080000Z"));
    fixture.write("home/mixed/outside.ics", reminderText("outside", "Outside", "20240601T080000Z"));
    std::filesystem::remove(fixture.root() / "home/mixed/taxes.ics");
    // On a busy machine the watcher may report the three changes in more than one batch, each
    // announced after its own quiet period.
    const std::vector<std::string> expected{"Early", "Call the New York office"};
    for (int batch = 0; batch < 3 && reminderTitles(fixture.store()) != expected; ++batch) {
        ASSERT_TRUE(fixture.scheduler().waitForPending());
        fixture.scheduler().advance(quiet);
    }

    EXPECT_THAT(reminderTitles(fixture.store()), ::testing::ElementsAre("Early", "Call the New York office"));
}

TEST(EventStoreChangeTest, ACalendarRenamedToAnEquivalentSpellingShowsTheNewBytes) {
    StoreFixture fixture;
    const auto titleOfMixed = [&] {
        for (const StoreCalendar& calendar : fixture.store().calendars(EntityType::event)) {
            if (calendar.identifier == "home/mixed") {
                return std::string(calendar.title.str());
            }
        }
        return std::string();
    };
    ASSERT_EQ(titleOfMixed(), "mixed");
    fixture.write("home/mixed/displayname", "Caf\u00e9\n");
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    fixture.scheduler().advance(quiet);
    ASSERT_EQ(titleOfMixed(), "Caf\u00e9");

    fixture.write("home/mixed/displayname", "Cafe\u0301\n");
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    fixture.scheduler().advance(quiet);
    EXPECT_EQ(titleOfMixed(), "Cafe\u0301");
}

TEST(EventStoreChangeTest, AFileAddedWithANewAddressesFileIsReadInTheSameBatch) {
    StoreFixture fixture;
    const std::size_t before = eventsIn(fixture.store(), "work/team");
    // Both changes reach the store before the quiet period ends, so one batch holds them: the
    // calendar's items are read again for the new addresses, the new file among them.
    fixture.write("work/team/added.ics", eventText("added", "Added"));
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    const int scheduled = fixture.scheduler().scheduledCount();
    fixture.write("work/team/addresses", "mailto:someone.else@example.com\n");
    ASSERT_TRUE(fixture.scheduler().waitForScheduledMoreThan(scheduled));
    fixture.scheduler().advance(quiet);

    EXPECT_EQ(eventsIn(fixture.store(), "work/team"), before + 1);
}

TEST(EventStoreChangeTest, TheStoresOwnWriteIsAnnouncedToo) {
    StoreFixture fixture;
    std::atomic<int> notified{0};
    const StoreSubscription subscription = fixture.store().subscribe([&] { ++notified; });
    fixture.store().completeReminder("home/mixed/taxes.ics");
    ASSERT_TRUE(fixture.scheduler().hasPending());
    fixture.scheduler().advance(quiet);
    EXPECT_GE(notified, 1);
}

TEST(EventStoreChangeTest, AnEndedSubscriptionHearsNothing) {
    StoreFixture fixture;
    std::atomic<int> kept{0};
    std::atomic<int> ended{0};
    const StoreSubscription keep = fixture.store().subscribe([&] { ++kept; });
    StoreSubscription end = fixture.store().subscribe([&] { ++ended; });
    end.reset();
    fixture.store().completeReminder("home/mixed/taxes.ics");
    fixture.scheduler().advance(quiet);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(ended, 0);
}

TEST(EventStoreChangeTest, TheStoresOwnSchedulerDeliversOnItsThread) {
    StoreFixture fixture;
    fixture.remake([](EventStore::Options& options) {
        options.scheduler = nullptr;
        options.quietPeriod = std::chrono::milliseconds(1);
    });
    std::mutex mutex;
    std::condition_variable delivered;
    std::optional<std::thread::id> thread;
    const StoreSubscription subscription = fixture.store().subscribe([&] {
        const std::lock_guard lock(mutex);
        thread = std::this_thread::get_id();
        delivered.notify_all();
    });
    fixture.store().completeReminder("home/mixed/taxes.ics");
    std::unique_lock lock(mutex);
    ASSERT_TRUE(delivered.wait_for(lock, std::chrono::seconds(10), [&] { return thread.has_value(); }));
    EXPECT_TRUE(*thread != std::this_thread::get_id());
}

} // namespace
} // namespace vantor::store::testing
