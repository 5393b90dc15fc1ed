#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/values/TimePoint.h"
#include "platform/eventstore/AccessResult.h"
#include "platform/eventstore/ChangeScheduler.h"
#include "platform/eventstore/StoreCalendar.h"
#include "platform/eventstore/StoreEvent.h"
#include "platform/eventstore/StoreReminder.h"
#include "platform/eventstore/StoreSubscription.h"
#include "platform/eventstore/WriteStep.h"

namespace vantor::store {

class StoreState;

// The calendars under one root folder, in the vdir layout: one folder per calendar, one .ics
// file per item. Reads reflect the files as they are after the change notification that
// follows a change; writes replace a file atomically and refuse to overwrite what another
// program wrote since the store read it. Every member may be called from any thread.
class EventStore {
public:
    struct Options {
        // Required: the user's current time zone (IANA name), in which floating times and
        // dates are read; the owner of the user's calendar answers it. Asked at every query.
        std::function<std::string()> currentTimeZone;
        // "Now", for the COMPLETED stamp.
        std::function<TimePoint()> now = [] {
            return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
        };
        // Runs the merged change notification; a thread of the store's own when none is given.
        std::shared_ptr<ChangeScheduler> scheduler;
        // How long the folders must stay quiet before a burst of changes is announced...
        std::chrono::milliseconds quietPeriod{10};
        // ... but a change is announced at most this long after it was seen, however long
        // the burst goes on.
        std::chrono::milliseconds longestDelay{100};
        // Receives one line for every file skipped or metadata file ignored; stderr when none.
        std::function<void(const std::string&)> warning;
        // Called at each step of an atomic write; a test throws here to interrupt the write.
        std::function<void(WriteStep)> writeStepHook;
        // Flushes a calendar folder after a write, given the folder's open descriptor; false with
        // errno set on failure (a warning then: the write has landed). fsync when none.
        std::function<bool(int folder)> syncFolderHook;
        // Called on a querying thread with the store's lock released, before it expands the
        // repeats of the files a window needs; other callers go on meanwhile.
        std::function<void()> expansionHook;
    };

    // An item's kind, for `item`.
    enum class ItemKind : std::uint8_t { event, reminder };

    // Throws std::invalid_argument when the options give no current time zone.
    EventStore(std::filesystem::path root, Options options);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Granted when the root is a readable folder; else denied with the reason.
    AccessResult requestAccess(EntityType type) const;

    // The event calendars or the reminder lists, ordered by identifier.
    std::vector<StoreCalendar> calendars(EntityType type) const;

    // Every occurrence overlapping [from, to), sorted by start. No identifier list means every
    // calendar; an empty list means none.
    std::vector<StoreEvent>
    events(TimePoint from, TimePoint to,
           const std::optional<std::vector<std::string>>& calendarIdentifiers = std::nullopt) const;

    // Every VTODO neither completed nor cancelled whose due date lies in [from, to), by due date.
    std::vector<StoreReminder>
    incompleteReminders(TimePoint from, TimePoint to,
                        const std::optional<std::vector<std::string>>& calendarIdentifiers = std::nullopt) const;

    // Whether an item by that identifier exists, and what it is.
    std::optional<ItemKind> item(const std::string& itemIdentifier) const;

    // Sets the user's PARTSTAT on one occurrence; an occurrence of a repeating event gets an
    // override of its own. Throws StoreError.
    void setParticipantStatus(const std::string& itemIdentifier, TimePoint occurrenceStart, ParticipantStatus status);

    // Marks the reminder completed now. A repeating reminder moves on to its next repetition
    // instead, and the repetition it was due at is written, completed, as a new item of its
    // own in the same folder. Throws StoreError.
    void completeReminder(const std::string& itemIdentifier);

    // Moves the reminder's due time and replaces its alarms by one at it. A DUE in a zone or
    // floating keeps its form; a date-only or missing DUE becomes a UTC time; DTSTART stays
    // earlier than DUE. A repeating reminder moves on to its next repetition instead, and the
    // repetition it was due at becomes a new item of its own, due at `due`. Throws StoreError.
    void setReminderDue(const std::string& itemIdentifier, TimePoint due);

    // Calls `onChange` once after every burst of changes in the calendar folders (also after
    // the store's own writes), on a thread of the store's, until the subscription goes.
    [[nodiscard]] StoreSubscription subscribe(std::function<void()> onChange);

private:
    std::filesystem::path root_;
    std::shared_ptr<ChangeScheduler> scheduler_;
    std::shared_ptr<StoreState> state_;
};

} // namespace vantor::store
