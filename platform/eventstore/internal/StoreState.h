#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/eventstore/EventStore.h"
#include "platform/eventstore/internal/CalendarIndex.h"
#include "platform/eventstore/internal/FolderWatcher.h"
#include "platform/eventstore/internal/ItemEdits.h"
#include "platform/eventstore/internal/OccurrenceCache.h"
#include "platform/eventstore/internal/ReminderIndex.h"
#include "platform/eventstore/internal/Subscribers.h"

namespace vantor::store {

// Everything an EventStore holds, behind one lock. A query expands repeats with the lock
// released, so other callers need not wait for it.
class StoreState : public std::enable_shared_from_this<StoreState> {
public:
    StoreState(std::filesystem::path root, EventStore::Options options, std::weak_ptr<ChangeScheduler> scheduler);

    // Starts watching the folders; the store is made by then.
    void startWatching();
    void stopWatching();

    std::vector<StoreCalendar> calendars(EntityType type);
    std::vector<StoreEvent> events(TimePoint from, TimePoint to, const std::optional<std::vector<std::string>>& ids);
    std::vector<StoreReminder> reminders(TimePoint from, TimePoint to,
                                         const std::optional<std::vector<std::string>>& ids);
    std::optional<EventStore::ItemKind> item(const std::string& identifier);

    // Applies an edit to an item's file. Throws StoreError.
    // An item split off by the edit is written first, as a new file in the same folder named by
    // its UID, and taken back when the item's own file cannot be replaced.
    using Edit = std::function<EditedItem(const std::string& text, const EditContext& context)>;
    void write(const std::string& identifier, const Edit& edit);

    const std::shared_ptr<Subscribers>& subscribers() const { return subscribers_; }

    const EventStore::Options& options() const { return options_; }

private:
    // The index, read (again) when it has not been or the user's zone has changed.
    CalendarIndex& index();
    std::vector<bool> wantedSlots(const std::optional<std::vector<std::string>>& ids) const;
    // Drops what was made from the index.
    void forgetDerived();
    // Brings what was made from the index up to date after a change to it: only what the
    // changed files make is made again, unless calendars changed as well.
    void takeInChanges();
    // Reads every folder again; the watcher follows the folders found. Needs the lock.
    bool refreshAll();
    void noteChanges(FolderChanges changes);
    void scheduleChange();
    void deliverChange();

    std::filesystem::path root_;
    std::optional<bool> rootReadable_; // at the last look at the folders; none before the first
    EventStore::Options options_;
    std::weak_ptr<ChangeScheduler> scheduler_;
    std::shared_ptr<Subscribers> subscribers_ = std::make_shared<Subscribers>();
    std::mutex mutex_;
    std::string zoneName_;
    std::optional<CalendarIndex> index_;
    // Counts the changes to the index, so that work done with the lock released can tell
    // whether the index it was taken from still stands.
    std::uint64_t generation_ = 0;
    OccurrenceCache occurrences_;
    ReminderIndex reminders_;
    std::unique_ptr<FolderWatcher> watcher_;
    // What the watcher saw since the last announcement, and when the first of it came.
    std::mutex changesMutex_;
    FolderChanges pendingChanges_;
    std::optional<std::chrono::steady_clock::time_point> burstStart_;
};

} // namespace vantor::store
