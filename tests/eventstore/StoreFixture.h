#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/eventstore/EventStore.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::store::testing {

// A point in time from UTC fields.
TimePoint utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0);

using test::TemporaryFolder;

// A change scheduler on virtual time. The folder watcher schedules from its own thread, so a
// test waits for the schedule to arrive before it moves time on.
class ManualScheduler final : public ChangeScheduler {
public:
    void scheduleReplacing(std::chrono::milliseconds delay, std::function<void()> task) override;
    // Waits (up to a generous bound, as a guard against a hang) until something is scheduled.
    bool waitForPending();
    // Waits (as above) until more than `count` tasks were scheduled in all.
    bool waitForScheduledMoreThan(int count);
    bool hasPending();
    // Moves virtual time on, running the task when its time has come.
    void advance(std::chrono::milliseconds by);
    int scheduledCount();
    std::chrono::steady_clock::time_point now() const override;

private:
    mutable std::mutex mutex_;
    std::condition_variable scheduled_;
    std::chrono::milliseconds now_{0};
    std::optional<std::pair<std::chrono::milliseconds, std::function<void()>>> pending_;
    int count_ = 0;
};

// The fixture calendars copied to a temporary root, and a store over them with the zone
// pinned to Europe/Berlin, a fixed "now", a manual scheduler and collected warnings.
class StoreFixture {
public:
    StoreFixture();
    ~StoreFixture();

    const std::filesystem::path& root() const { return folder_.path(); }
    EventStore& store() { return *store_; }
    ManualScheduler& scheduler() { return *scheduler_; }
    std::vector<std::string> warnings();
    // Makes the store anew, with options changed by `adjust`.
    void remake(const std::function<void(EventStore::Options&)>& adjust);
    std::string read(const std::string& relativePath) const;
    void write(const std::string& relativePath, const std::string& text) const;

    std::string zone = "Europe/Berlin";
    static TimePoint now() { return utc(2024, 4, 2, 9, 30); }

private:
    EventStore::Options options();

    TemporaryFolder folder_;
    std::shared_ptr<ManualScheduler> scheduler_ = std::make_shared<ManualScheduler>();
    std::mutex warningsMutex_;
    std::vector<std::string> warnings_;
    std::unique_ptr<EventStore> store_;
};

// The 42-day window the fixture tests look at: 25 March to 6 May 2024 in Berlin.
inline TimePoint windowStart() { return utc(2024, 3, 24, 23, 0); }
inline TimePoint windowEnd() { return utc(2024, 5, 5, 22, 0); }

std::filesystem::path fixtureRoot();

// Runs a program by its absolute path with an argument list (no shell) and returns what it
// printed on standard output. The program gets only the given environment (plus PATH), so its
// locale and zone are pinned. Throws when it does not exit with 0.
std::string runProgram(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                                                      "TZ=Europe/Berlin"});

// What khal lists of one calendar folder from `from` to `to` (days as "2024-04-10"), one
// "{start} {title}" a line, in Berlin; its configuration and cache go to `workFolder`.
std::string khalList(const std::filesystem::path& workFolder, const std::filesystem::path& calendar,
                     const std::string& from, const std::string& to);

} // namespace vantor::store::testing
