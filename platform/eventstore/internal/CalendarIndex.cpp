#include "platform/eventstore/internal/CalendarIndex.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <set>
#include <system_error>
#include <utility>

#include "platform/eventstore/internal/CalendarMetadata.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/threads/FreedMemory.h"
#include "platform/threads/ParallelFor.h"

namespace vantor::store {
namespace {

bool isItemFileName(const std::string& name) {
    return name.size() > 4 && name.ends_with(".ics") && !name.starts_with('.') && !isTemporaryFileName(name);
}

// A calendar folder found on disk, with the names of its item files.
struct FoundFolder {
    std::filesystem::path path;
    std::set<std::string> items;
    bool hasMetadata = false;
};

// Folders by device and inode, so that a folder reached again (a bind mount of a folder above
// it) ends the walk there instead of looping; calendars may nest at any depth.
using VisitedFolders = std::set<std::pair<std::uint64_t, std::uint64_t>>;

// What the walk found besides calendar folders.
struct WalkResult {
    std::vector<FoundFolder> found;
    std::vector<std::filesystem::path> tooLong; // folders whose path the system cannot take
};

// Lists the folders without a stat() of any item file: those are looked at in parallel.
void walk(const std::filesystem::path& folder, bool isRoot, VisitedFolders& visited, WalkResult& result,
          const std::function<void(const std::filesystem::path&)>& onFolder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENAMETOOLONG) {
            result.tooLong.push_back(folder);
        }
        return;
    }
    if (!visited.emplace(static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)).second) {
        return;
    }
    onFolder(folder);
    FoundFolder here{folder, {}, false};
    std::vector<std::filesystem::path> subfolders;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) {
            files::removeIfAbandoned(folder, name); // left by a write that was killed
            continue;
        }
        std::error_code typeError;
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
            subfolders.push_back(it->path());
        } else if (isItemFileName(name)) {
            here.items.insert(name);
        } else if (isMetadataFileName(name)) {
            here.hasMetadata = true;
        }
    }
    if (!isRoot && (here.hasMetadata || !here.items.empty())) {
        result.found.push_back(std::move(here));
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const auto& subfolder : subfolders) {
        walk(subfolder, false, visited, result, onFolder);
    }
}

} // namespace

enum class LoadResult : std::uint8_t { unchanged, changed, gone };

// One item file to look at again.
struct PendingLoad {
    CalendarEntry* calendar;
    std::string fileName;
    ItemEntry* item;
    bool reparse; // new, or its calendar's addresses changed: parse whatever the stamp
    LoadResult result = LoadResult::unchanged;
    int folder = -1; // the calendar folder's open descriptor, when it could be opened
};

bool CalendarEntry::holdsEvents() const {
    bool anyItem = false;
    for (const auto& [name, item] : items) {
        if (item.parsed) {
            anyItem = true;
            if (item.parsed->hasEvents()) {
                return true;
            }
        }
    }
    return !anyItem;
}

bool CalendarEntry::holdsReminders() const {
    return std::any_of(items.begin(), items.end(),
                       [](const auto& entry) { return entry.second.parsed && entry.second.parsed->hasReminders(); });
}

CalendarIndex::CalendarIndex(std::filesystem::path root, const icaltimezone* userZone, Warning warn) :
      root_(std::move(root)), userZone_(userZone), warn_(std::move(warn)) {}

std::shared_ptr<const ParsedItem> CalendarIndex::parse(const std::string& identifier, const std::string& text,
                                                       const StoreCalendar& calendar, TextPool* texts) const {
    std::vector<std::string> lines;
    ParseContext context{identifier, {},   userZone_, [&lines](const std::string& line) { lines.push_back(line); },
                         texts,      false};
    for (const std::string& address : calendar.addresses) {
        context.userAddresses.push_back(normalizedAddress(address));
    }
    std::shared_ptr<const ParsedItem> parsed;
    try {
        parsed = std::make_shared<const ParsedItem>(parseItem(text, context));
    } catch (const MalformedItem& error) {
        lines.push_back("skipping " + (root_ / identifier).string() + ": " + error.what());
    }
    tellAbout(identifier, std::move(lines));
    return parsed;
}

namespace {

// File systems stamp modification times in coarse ticks (milliseconds, on some whole
// seconds), so a same-size rewrite in place within the tick of the one before it leaves the
// file's stamp as it was. A stamp therefore shows a file unchanged only when the file was
// last modified well before it was read; else its content is compared.
constexpr std::int64_t stampTicksMargin = 2'000'000'000; // nanoseconds

std::int64_t wallClockNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool stampShowsUnchanged(const ItemEntry& item, const FileStamp& stamp) {
    return item.stamp == stamp && stamp.modifiedNanoseconds + stampTicksMargin < item.readAt;
}

// The bytes of the file a thread reads, kept from one file to the next: most item files are
// small, and one buffer a thread saves an allocation a file. A buffer grown by a large file
// is let go.
std::string& readBuffer() {
    thread_local std::string buffer;
    return buffer;
}

void releaseLargeBuffer(std::string& buffer) {
    constexpr std::size_t keptCapacity = 64 * 1024;
    if (buffer.capacity() > keptCapacity) {
        buffer = std::string();
    }
}

// Looks at one item file again: parsed when new or changed, kept when only touched. A file
// that is new or must be parsed anyway is opened at once; a known one is looked at (one
// fstatat) before it is read.
LoadResult load(const CalendarIndex& index, const PendingLoad& pending, TextPool& texts) {
    ItemEntry& item = *pending.item;
    // Relative to the folder's descriptor when it could be opened, else by the whole path.
    const std::string path =
        pending.folder >= 0 ? std::string() : (pending.calendar->folder / pending.fileName).string();
    const int folder = pending.folder >= 0 ? pending.folder : AT_FDCWD;
    const char* name = pending.folder >= 0 ? pending.fileName.c_str() : path.c_str();
    if (!pending.reparse) {
        const auto stamp = files::stampAt(folder, name);
        if (!stamp) {
            return LoadResult::gone;
        }
        if (stampShowsUnchanged(item, *stamp)) {
            return LoadResult::unchanged;
        }
    }
    const std::int64_t readAt = wallClockNanoseconds();
    std::string& bytes = readBuffer();
    const files::FileRead read = files::readWholeRegularFileAt(folder, name, maxItemBytes, bytes);
    if (read.result != files::FileReadResult::read) {
        releaseLargeBuffer(bytes);
    }
    switch (read.result) {
    case files::FileReadResult::gone:
        return LoadResult::gone;
    case files::FileReadResult::unreadable:
        item = ItemEntry{}; // the next look tries again
        return LoadResult::changed;
    case files::FileReadResult::overLimit:
        if (!item.parsed && item.stamp == read.stamp) {
            return LoadResult::unchanged; // skipped before, and told so
        }
        item = ItemEntry{};
        item.stamp = read.stamp; // looked at again only when the file changes
        item.readAt = readAt;
        index.tellAbout(
            std::string(pending.calendar->calendar->identifier.str()) + "/" + pending.fileName,
            {"skipping " + (pending.calendar->folder / pending.fileName).string() + ": " + tooLargeReason()});
        return LoadResult::changed;
    case files::FileReadResult::read:
        break;
    }
    const std::uint64_t hash = contentHash(bytes);
    item.stamp = read.stamp;
    item.readAt = readAt;
    if (!pending.reparse && item.hash == hash) {
        return LoadResult::unchanged; // touched, not changed
    }
    item.hash = hash;
    item.occurrencesByBucket.clear();
    item.parsed = index.parse(std::string(pending.calendar->calendar->identifier.str()) + "/" + pending.fileName, bytes,
                              *pending.calendar->calendar, &texts);
    releaseLargeBuffer(bytes);
    return LoadResult::changed;
}

// The calendar folders of the loads, each opened once for them all; a folder that cannot be
// opened leaves its loads to go by the whole path.
std::vector<files::FileDescriptor> openFolders(std::vector<PendingLoad>& loads) {
    std::vector<files::FileDescriptor> folders;
    std::map<const CalendarEntry*, int> opened;
    for (PendingLoad& pending : loads) {
        const auto [place, isNew] = opened.try_emplace(pending.calendar, -1);
        if (isNew) {
            files::FileDescriptor folder(::open(pending.calendar->folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            place->second = folder.get();
            if (folder) {
                folders.push_back(std::move(folder));
            }
        }
        pending.folder = place->second;
    }
    return folders;
}

} // namespace

bool CalendarIndex::loadAll(std::vector<PendingLoad>& loads) {
    const std::vector<files::FileDescriptor> folders = openFolders(loads);
    TextPool texts;
    std::atomic<bool> changed{false};
    // Files are small: a run of them per hand-out keeps the threads off each other's counters.
    threads::parallelFor(
        loads.size(),
        [&](std::size_t i) {
            loads[i].result = load(*this, loads[i], texts);
            if (loads[i].result != LoadResult::unchanged) {
                changed = true;
            }
        },
        8);
    for (const PendingLoad& pending : loads) {
        if (pending.result == LoadResult::changed) {
            changedFiles_.reread.push_back({pending.item, pending.calendar->slot});
        } else if (pending.result == LoadResult::gone) {
            forgetAbout(std::string(pending.calendar->calendar->identifier.str()) + "/" + pending.fileName);
            changedFiles_.removed.push_back(pending.item);
            pending.calendar->items.erase(pending.fileName);
        }
    }
    if (changed) {
        threads::returnFreedMemory();
    }
    return changed;
}

CalendarEntry* CalendarIndex::calendarIn(const std::filesystem::path& folder) {
    for (auto& [identifier, entry] : calendars_) {
        if (entry.folder == folder) {
            return &entry;
        }
    }
    return nullptr;
}

void CalendarIndex::numberSlots() {
    bySlot_.clear();
    for (auto& [identifier, entry] : calendars_) {
        entry.slot = static_cast<std::uint32_t>(bySlot_.size());
        bySlot_.push_back(&entry);
    }
}

bool CalendarIndex::takeCalendar(CalendarEntry& entry, StoreCalendar calendar, bool isNew) {
    const bool sameCalendar = !isNew && *entry.calendar == calendar;
    const bool sameAddresses = !isNew && entry.calendar->addresses == calendar.addresses;
    if (!sameCalendar) {
        entry.calendar = std::make_shared<const StoreCalendar>(std::move(calendar));
    }
    return sameAddresses;
}

bool CalendarIndex::refresh(const std::function<void(const std::filesystem::path&)>& onFolder) {
    WalkResult walked;
    std::error_code error;
    if (std::filesystem::is_directory(root_, error)) {
        VisitedFolders visited;
        walk(root_, true, visited, walked, onFolder);
    }
    for (const std::filesystem::path& folder : walked.tooLong) {
        // Told once, as a file's warnings are: the folder is looked at on every rescan.
        tellAbout(folder.string() + "/", {"leaving out " + folder.string() +
                                          " and what it holds: its path is longer than the system allows "
                                          "(PATH_MAX, " +
                                          std::to_string(PATH_MAX) + " bytes)"});
    }
    std::vector<FoundFolder>& found = walked.found;
    // The index is changed in place: the entries of unchanged files stay where they are.
    bool changed = false;
    std::set<std::string> seen;
    std::vector<PendingLoad> loads;
    for (FoundFolder& folder : found) {
        StoreCalendar calendar = readCalendar(root_, folder.path, warn_);
        const std::string identifier(calendar.identifier.str());
        seen.insert(identifier);
        const auto [place, isNew] = calendars_.try_emplace(identifier);
        CalendarEntry& entry = place->second;
        entry.folder = folder.path;
        const std::shared_ptr<const StoreCalendar> before = entry.calendar;
        const bool sameAddresses = takeCalendar(entry, std::move(calendar), isNew);
        changed = changed || entry.calendar != before;
        for (auto item = entry.items.begin(); item != entry.items.end();) {
            if (folder.items.count(item->first) == 0) {
                item = entry.items.erase(item);
                changed = true;
            } else {
                ++item;
            }
        }
        for (const std::string& name : folder.items) {
            const auto [item, added] = entry.items.try_emplace(name);
            loads.push_back({&entry, name, &item->second, added || !sameAddresses});
        }
    }
    for (auto calendar = calendars_.begin(); calendar != calendars_.end();) {
        if (seen.count(calendar->first) == 0) {
            calendar = calendars_.erase(calendar);
            changed = true;
        } else {
            ++calendar;
        }
    }
    changed = loadAll(loads) || changed;
    numberSlots();
    calendarsChanged_ = true; // the slots were numbered again
    return changed;
}

CalendarIndex::FilesRefresh
CalendarIndex::refreshFiles(const std::map<std::filesystem::path, std::set<std::string>>& namesByFolder) {
    bool changed = false;
    std::vector<PendingLoad> loads;
    std::set<CalendarEntry*> touched;
    for (const auto& [folder, names] : namesByFolder) {
        const bool hasMetadata =
            std::any_of(names.begin(), names.end(), [](const std::string& name) { return isMetadataFileName(name); });
        const bool hasItems = std::any_of(names.begin(), names.end(), isItemFileName);
        if (!hasMetadata && !hasItems) {
            continue;
        }
        CalendarEntry* entry = calendarIn(folder);
        if (entry == nullptr) {
            return {changed, true}; // perhaps a folder becoming a calendar
        }
        touched.insert(entry);
        bool sameAddresses = true;
        if (hasMetadata) {
            const std::shared_ptr<const StoreCalendar> before = entry->calendar;
            sameAddresses = takeCalendar(*entry, readCalendar(root_, folder, warn_), false);
            calendarsChanged_ = calendarsChanged_ || entry->calendar != before;
            changed = changed || entry->calendar != before;
        }
        for (const std::string& name : names) {
            if (isItemFileName(name)) {
                const auto [item, added] = entry->items.try_emplace(name);
                if (sameAddresses) {
                    loads.push_back({entry, name, &item->second, added});
                }
            }
        }
        if (!sameAddresses) {
            // Who "you" are changed: every item is parsed again, the new ones named here too.
            for (auto& [name, item] : entry->items) {
                loads.push_back({entry, name, &item, true});
            }
        }
    }
    changed = loadAll(loads) || changed;
    for (const CalendarEntry* entry : touched) {
        if (entry->items.empty()) {
            // Whether it is still a calendar depends on the whole folder; the items already
            // dropped count as a change whatever the rescan finds.
            return {changed, true};
        }
    }
    return {changed, false};
}

std::pair<const CalendarEntry*, const ItemEntry*> CalendarIndex::find(const std::string& itemIdentifier) const {
    const auto slash = itemIdentifier.rfind('/');
    if (slash == std::string::npos) {
        return {nullptr, nullptr};
    }
    const auto calendar = calendars_.find(itemIdentifier.substr(0, slash));
    if (calendar == calendars_.end()) {
        return {nullptr, nullptr};
    }
    const auto item = calendar->second.items.find(itemIdentifier.substr(slash + 1));
    if (item == calendar->second.items.end()) {
        return {&calendar->second, nullptr};
    }
    return {&calendar->second, &item->second};
}

void CalendarIndex::replace(const std::string& itemIdentifier, FileSnapshot snapshot) {
    const auto slash = itemIdentifier.rfind('/');
    CalendarEntry& calendar = calendars_.at(itemIdentifier.substr(0, slash));
    ItemEntry& item = calendar.items.at(itemIdentifier.substr(slash + 1));
    item.parsed = parse(itemIdentifier, snapshot.bytes, *calendar.calendar);
    item.stamp = snapshot.stamp;
    item.readAt = wallClockNanoseconds();
    item.hash = contentHash(snapshot.bytes);
    item.occurrencesByBucket.clear();
    changedFiles_.reread.push_back({&item, calendar.slot});
}

std::optional<ChangedFiles> CalendarIndex::takeChangedFiles() {
    ChangedFiles changed = std::exchange(changedFiles_, ChangedFiles{});
    if (std::exchange(calendarsChanged_, false)) {
        return std::nullopt;
    }
    return changed;
}

} // namespace vantor::store
