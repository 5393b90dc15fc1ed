#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/eventstore/StoreCalendar.h"
#include "platform/eventstore/internal/AtomicFile.h"
#include "platform/eventstore/internal/BucketShares.h"
#include "platform/eventstore/internal/FileWarnings.h"
#include "platform/eventstore/internal/ParsedItem.h"
#include "platform/eventstore/internal/TextPool.h"
#include "platform/eventstore/internal/Warning.h"

namespace vantor::store {

// One .ics file as last read.
struct ItemEntry {
    // None when the file could not be read. Never changed once made: a file read again gets
    // a new one, so that a query expanding it with the store's lock released holds on to the
    // parse it began with, and what it made is taken in only while the entry still has it.
    std::shared_ptr<const ParsedItem> parsed;
    FileStamp stamp;
    std::uint64_t hash = 0;
    std::int64_t readAt = 0; // when it was read: wall-clock nanoseconds since the epoch
    // This file's occurrences in each cached time bucket.
    mutable BucketShares occurrencesByBucket;
};

// One calendar folder and its items, by file name.
struct CalendarEntry {
    std::shared_ptr<const StoreCalendar> calendar;
    std::filesystem::path folder;
    std::map<std::string, ItemEntry> items;
    std::uint32_t slot = 0; // its position in the index, for quick membership tests

    bool holdsEvents() const;
    bool holdsReminders() const;
};

struct PendingLoad;

// Files of the index read again or removed, the calendars staying as they were.
struct ChangedFiles {
    struct Reread {
        const ItemEntry* item;
        std::uint32_t slot; // its calendar's
    };
    std::vector<Reread> reread;            // their shares of the buckets are gone
    std::vector<const ItemEntry*> removed; // no longer in the index: only compared
};

// What the store has read of the calendar folders under its root. Not thread-safe: the store
// guards it.
class CalendarIndex {
public:
    CalendarIndex(std::filesystem::path root, const icaltimezone* userZone, Warning warn);

    // Reads the folders again: new and changed files are parsed (in parallel), removed ones
    // dropped. Every folder seen is passed to `onFolder`. Returns whether anything changed.
    bool refresh(const std::function<void(const std::filesystem::path&)>& onFolder);

    // What reading named files again did: whether anything changed (also when a rescan is
    // asked for: what was already taken in stays), and whether the names may change which
    // folders are calendars, so that `refresh` must look at every folder.
    struct FilesRefresh {
        bool changed = false;
        bool needsRescan = false;
    };

    // Reads again only the named files (items and metadata) of calendar folders.
    FilesRefresh refreshFiles(const std::map<std::filesystem::path, std::set<std::string>>& namesByFolder);

    const std::map<std::string, CalendarEntry>& calendars() const { return calendars_; }
    const std::vector<const CalendarEntry*>& bySlot() const { return bySlot_; }
    const icaltimezone* userZone() const { return userZone_; }
    const Warning& warn() const { return warn_; }

    // The calendar and the entry of an item identifier; nulls when there is none.
    std::pair<const CalendarEntry*, const ItemEntry*> find(const std::string& itemIdentifier) const;

    // Takes in a file the store itself has just written.
    void replace(const std::string& itemIdentifier, FileSnapshot snapshot);

    // The files read again or removed since the last call; none when calendars came, went or
    // changed as well, so that whatever was made from the index must be made again.
    std::optional<ChangedFiles> takeChangedFiles();

    // Passes on what there is to say about one file, the lines said at its last reading aside.
    void tellAbout(const std::string& itemIdentifier, std::vector<std::string> lines) const {
        told_.tell(itemIdentifier, std::move(lines));
    }
    void forgetAbout(const std::string& itemIdentifier) const { told_.forget(itemIdentifier); }

    // The parse of one file's text as this index reads it; none (after a warning) when malformed.
    // Texts it shares with the other files of a load come from `texts` when given.
    std::shared_ptr<const ParsedItem> parse(const std::string& identifier, const std::string& text,
                                            const StoreCalendar& calendar, TextPool* texts = nullptr) const;

private:
    bool loadAll(std::vector<PendingLoad>& loads);
    CalendarEntry* calendarIn(const std::filesystem::path& folder);
    void numberSlots();
    // Takes in a calendar read from its folder; returns whether its addresses stayed the same.
    static bool takeCalendar(CalendarEntry& entry, StoreCalendar calendar, bool isNew);

    std::filesystem::path root_;
    const icaltimezone* userZone_;
    Warning warn_;
    mutable FileWarnings told_{warn_};
    std::map<std::string, CalendarEntry> calendars_; // by identifier
    std::vector<const CalendarEntry*> bySlot_;
    ChangedFiles changedFiles_;
    bool calendarsChanged_ = false;
};

} // namespace vantor::store
