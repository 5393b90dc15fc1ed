#include "platform/eventstore/internal/CalendarIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/eventstore/internal/CalendarMetadata.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/Parallel.h"
#include "platform/files/TemporaryFiles.h"

namespace vantor::store {
namespace {

bool isItemFileName(const std::string& name) {
    return name.size() > 4 && name.ends_with(".ics") && !name.starts_with('.') && !isTemporaryFileName(name);
}

// A calendar folder found on disk, with the stamps of its item files.
struct FoundFolder {
    std::filesystem::path path;
    std::map<std::string, FileStamp> items;
    bool hasMetadata = false;
};

// Folders by device and inode, so that a folder reached again (a bind mount of a folder above
// it) ends the walk there instead of looping; calendars may nest at any depth.
using VisitedFolders = std::set<std::pair<std::uint64_t, std::uint64_t>>;

void walk(const std::filesystem::path& folder, bool isRoot, VisitedFolders& visited, std::vector<FoundFolder>& found,
          const std::function<void(const std::filesystem::path&)>& onFolder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 ||
        !visited.emplace(static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)).second) {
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
            if (const auto stamp = stampOf(it->path())) {
                here.items.emplace(name, *stamp);
            }
        } else if (isMetadataFileName(name)) {
            here.hasMetadata = true;
        }
    }
    if (!isRoot && (here.hasMetadata || !here.items.empty())) {
        found.push_back(std::move(here));
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const auto& subfolder : subfolders) {
        walk(subfolder, false, visited, found, onFolder);
    }
}

struct PendingLoad {
    CalendarEntry* calendar;
    std::string fileName;
    ItemEntry* previous; // null for a new file
};

} // namespace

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

CalendarIndex::CalendarIndex(std::filesystem::path root, const icaltimezone* userZone, Warning warn)
    : root_(std::move(root)), userZone_(userZone), warn_(std::move(warn)) {}

std::shared_ptr<const ParsedItem> CalendarIndex::parse(const std::string& identifier, const std::string& text,
                                                       const StoreCalendar& calendar) const {
    ParseContext context{identifier, {}, userZone_, warn_};
    for (const std::string& address : calendar.addresses) {
        context.userAddresses.push_back(normalizedAddress(address));
    }
    try {
        return std::make_shared<const ParsedItem>(parseItem(text, context));
    } catch (const MalformedItem& error) {
        warn_("skipping " + (root_ / identifier).string() + ": " + error.what());
        return nullptr;
    }
}

bool CalendarIndex::refresh(const std::function<void(const std::filesystem::path&)>& onFolder) {
    std::vector<FoundFolder> found;
    std::error_code error;
    if (std::filesystem::is_directory(root_, error)) {
        VisitedFolders visited;
        walk(root_, true, visited, found, onFolder);
    }
    bool changed = false;
    std::map<std::string, CalendarEntry> next;
    std::vector<PendingLoad> loads;
    for (FoundFolder& folder : found) {
        StoreCalendar calendar = readCalendar(root_, folder.path, warn_);
        const std::string identifier = calendar.identifier.str();
        CalendarEntry& entry = next[identifier];
        entry.folder = folder.path;
        const auto old = calendars_.find(identifier);
        const bool sameCalendar = old != calendars_.end() && *old->second.calendar == calendar;
        const bool sameAddresses = old != calendars_.end() && old->second.calendar->addresses == calendar.addresses;
        changed = changed || !sameCalendar;
        entry.calendar = sameCalendar ? old->second.calendar : std::make_shared<const StoreCalendar>(std::move(calendar));
        for (const auto& [name, stamp] : folder.items) {
            ItemEntry* previous = nullptr;
            if (old != calendars_.end()) {
                if (const auto item = old->second.items.find(name); item != old->second.items.end()) {
                    previous = &item->second;
                }
            }
            if (previous != nullptr && previous->stamp == stamp && sameAddresses) {
                entry.items.emplace(name, std::move(*previous));
                continue;
            }
            changed = true;
            entry.items.emplace(name, ItemEntry{});
            loads.push_back({&entry, name, sameAddresses ? previous : nullptr});
        }
        if (old != calendars_.end() && old->second.items.size() != folder.items.size()) {
            changed = true;
        }
    }
    changed = changed || next.size() != calendars_.size();
    parallelFor(loads.size(), [&](std::size_t i) {
        const PendingLoad& load = loads[i];
        const std::string identifier = load.calendar->calendar->identifier.str() + "/" + load.fileName;
        ItemEntry& item = load.calendar->items.at(load.fileName);
        auto snapshot = readSnapshot(load.calendar->folder / load.fileName);
        if (!snapshot) {
            return; // gone again, or unreadable: the next refresh looks again
        }
        item.stamp = snapshot->stamp;
        item.hash = contentHash(snapshot->bytes);
        if (load.previous != nullptr && load.previous->hash == item.hash) {
            item.parsed = load.previous->parsed; // touched, not changed
            return;
        }
        item.parsed = parse(identifier, snapshot->bytes, *load.calendar->calendar);
    });
    calendars_ = std::move(next);
    bySlot_.clear();
    for (auto& [identifier, entry] : calendars_) {
        entry.slot = static_cast<std::uint32_t>(bySlot_.size());
        bySlot_.push_back(&entry);
    }
    return changed;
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
    item.hash = contentHash(snapshot.bytes);
    item.occurrencesByBucket.clear();
}

} // namespace vantor::store
