#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarServiceProvider.h"
#include "core/dates/Calendar.h"
#include "platform/eventstore/EventStore.h"
#include "platform/notifications/NotificationCenter.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::testing {

// A point in time from UTC fields.
TimePoint utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0);

// The test calendar: English in Berlin.
Calendar berlinCalendar();

using test::TemporaryFolder;

// The store's change scheduler on a clock the test moves. The store schedules from its
// writers and from its folder watcher's thread.
class ManualChangeScheduler final : public store::ChangeScheduler {
public:
    void scheduleReplacing(std::chrono::milliseconds delay, std::function<void()> task) override;
    // Runs the pending announcement, if any, as if its quiet period had passed.
    void runPending();

private:
    std::mutex mutex_;
    std::optional<std::function<void()>> pending_;
};

// The calendar fixtures copied to a temporary root, a store over them (Berlin, a pinned "now",
// a manual change scheduler) and a calendar service over that store whose console and
// warning lines are collected.
class ServiceFixture {
public:
    // Over a copy of the fixtures, or over `root` as it is when one is given; the service
    // reads days in `calendar` (English in Berlin unless given).
    explicit ServiceFixture(std::optional<std::filesystem::path> root = std::nullopt,
                            std::function<Calendar()> calendar = berlinCalendar);
    ~ServiceFixture();

    const std::filesystem::path& root() const { return root_; }
    store::EventStore& store() { return *store_; }
    const std::shared_ptr<CalendarServiceProvider>& service() { return service_; }
    // Lets the service go; the store stays.
    void dropService() { service_.reset(); }
    ManualChangeScheduler& changes() { return *changes_; }
    std::string read(const std::string& relativePath) const;
    std::vector<std::string> consoleLines();
    std::vector<std::string> warnings();

    static TimePoint now() { return utc(2024, 4, 8, 7, 0); }
    // Monday 8 April to Monday 15 April 2024, midnight to midnight in Berlin.
    static TimePoint weekStart() { return utc(2024, 4, 7, 22); }
    static TimePoint weekEnd() { return utc(2024, 4, 14, 22); }

private:
    void collect(std::vector<std::string>& lines, const std::string& line);

    TemporaryFolder folder_;
    std::filesystem::path root_;
    std::shared_ptr<ManualChangeScheduler> changes_ = std::make_shared<ManualChangeScheduler>();
    std::mutex linesMutex_;
    std::vector<std::string> console_;
    std::vector<std::string> warnings_;
    NotificationCenter notificationCenter_;
    std::shared_ptr<store::EventStore> store_;
    std::shared_ptr<CalendarServiceProvider> service_;
};

} // namespace vantor::testing
