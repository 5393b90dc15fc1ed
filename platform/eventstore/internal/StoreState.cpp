#include "platform/eventstore/internal/StoreState.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <utility>

#include "platform/eventstore/CalendarRoot.h"
#include "platform/eventstore/StoreError.h"
#include "platform/eventstore/internal/CalendarMetadata.h"
#include "platform/eventstore/internal/ItemEdits.h"
#include "platform/eventstore/internal/Zones.h"
#include "platform/log/Log.h"

namespace vantor::store {
namespace {

void warnOnStandardError(const std::string& line) { log::warning(line); }

// A random (version 4) UUID, for an item the store makes.
std::string newItemUid() {
    std::random_device random;
    std::array<unsigned char, 16> bytes{};
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(random() & 0xFFU);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0FU) | 0x40U);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3FU) | 0x80U);
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string uid;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            uid.push_back('-');
        }
        uid.push_back(digits[bytes[i] >> 4U]);
        uid.push_back(digits[bytes[i] & 0x0FU]);
    }
    return uid;
}

} // namespace

StoreState::StoreState(std::filesystem::path root, EventStore::Options options,
                       std::weak_ptr<ChangeScheduler> scheduler) :
      root_(std::move(root)),
      options_(std::move(options)), scheduler_(std::move(scheduler)) {
    if (!options_.warning) {
        options_.warning = warnOnStandardError;
    }
}

void StoreState::startWatching() {
    std::weak_ptr<StoreState> weak = weak_from_this();
    auto watcher = std::make_unique<FolderWatcher>(root_, [weak](FolderChanges changes) {
        if (const auto state = weak.lock()) {
            state->noteChanges(std::move(changes));
        }
    });
    bool lookAgain = false;
    {
        const std::lock_guard lock(mutex_);
        watcher_ = std::move(watcher);
        watcher_->watch(root_);
        lookAgain = watcher_->keepOnly({root_});
    }
    if (lookAgain) {
        noteChanges(FolderChanges{true, {}});
    }
}

void StoreState::stopWatching() {
    std::unique_ptr<FolderWatcher> watcher;
    {
        const std::lock_guard lock(mutex_);
        watcher = std::move(watcher_);
    }
    watcher.reset(); // joins its thread, which may be waiting for the lock
}

bool StoreState::refreshAll() {
    std::vector<std::filesystem::path> folders;
    const bool changed = index_->refresh([&](const std::filesystem::path& folder) {
        folders.push_back(folder);
        if (watcher_) {
            watcher_->watch(folder);
        }
    });
    if (watcher_ && watcher_->keepOnly(folders)) {
        noteChanges(FolderChanges{true, {}}); // the way to a missing root grew before it was watched
    }
    // A root lost while running is told as the access answer tells it at start, once.
    const AccessResult access = accessToRoot(root_);
    if (rootReadable_.value_or(false) && !access.granted) {
        options_.warning(access.message);
    }
    rootReadable_ = access.granted;
    return changed;
}

CalendarIndex& StoreState::index() {
    const std::string zone = options_.currentTimeZone();
    if (!index_ || zone != zoneName_) {
        const icaltimezone* userZone = zones::fromDatabase(zone);
        if (userZone == nullptr) {
            options_.warning("unknown time zone \"" + zone + "\": reading floating times in UTC");
            userZone = zones::utc();
        }
        zoneName_ = zone;
        ++generation_;
        forgetDerived();
        index_.emplace(root_, userZone, options_.warning);
        refreshAll();
        index_->takeChangedFiles(); // nothing was made from the index yet
    }
    return *index_;
}

std::vector<bool> StoreState::wantedSlots(const std::optional<std::vector<std::string>>& ids) const {
    const auto& calendars = index_->calendars();
    std::vector<bool> wanted(calendars.size(), !ids.has_value());
    if (ids) {
        for (const std::string& id : *ids) {
            if (const auto found = calendars.find(id); found != calendars.end()) {
                wanted[found->second.slot] = true;
            }
        }
    }
    return wanted;
}

std::vector<StoreCalendar> StoreState::calendars(EntityType type) {
    const std::lock_guard lock(mutex_);
    std::vector<StoreCalendar> result;
    for (const auto& [identifier, entry] : index().calendars()) {
        if (type == EntityType::event ? entry.holdsEvents() : entry.holdsReminders()) {
            result.push_back(*entry.calendar);
        }
    }
    return result;
}

std::vector<StoreEvent> StoreState::events(TimePoint from, TimePoint to,
                                           const std::optional<std::vector<std::string>>& ids) {
    std::unique_lock lock(mutex_);
    std::vector<StoreEvent> result;
    index();
    if (to <= from) {
        return result;
    }
    const std::int64_t first = OccurrenceCache::bucketOf(from);
    const std::int64_t last = OccurrenceCache::bucketOf(to - std::chrono::milliseconds(1));
    // Expanding the files a bucket lacks runs with the lock released, on the parses the work
    // holds. When the index changed meanwhile the query starts again on the index as it is
    // then; the last attempt expands under the lock, so that a query always ends.
    constexpr int unlockedAttempts = 3;
    for (int attempt = 0;; ++attempt) {
        const CalendarIndex& calendars = index();
        const std::uint64_t generation = generation_;
        const std::vector<bool> wanted = wantedSlots(ids);
        if (std::none_of(wanted.begin(), wanted.end(), [](bool w) { return w; })) {
            return {};
        }
        result.clear();
        bool changed = false;
        for (std::int64_t bucket = first; bucket <= last && !changed; ++bucket) {
            if (attempt < unlockedAttempts && !occurrences_.isCached(bucket)) {
                BucketWork work = occurrences_.missingFrom(bucket, calendars);
                if (!work.items.empty()) {
                    lock.unlock();
                    if (options_.expansionHook) {
                        options_.expansionHook();
                    }
                    std::vector<ExpandedShare> shares = OccurrenceCache::expand(work);
                    lock.lock();
                    if (work.userZone == index_->userZone()) {
                        occurrences_.takeIn(bucket, std::move(shares), *index_);
                    }
                    work = {};
                    changed = generation_ != generation;
                    if (changed) {
                        break;
                    }
                }
            }
            for (const BucketOccurrence& occurrence : occurrences_.bucket(bucket, calendars)) {
                // An occurrence lies in every bucket it overlaps: take it from the first one asked.
                if (!wanted[occurrence.slot] || !overlaps(occurrence.start, occurrence.end, from, to) ||
                    std::max(OccurrenceCache::bucketOf(occurrence.start), first) != bucket) {
                    continue;
                }
                result.emplace_back(occurrence.start, occurrence.end, occurrence.occurrenceStart,
                                    occurrence.component->details, calendars.bySlot()[occurrence.slot]->calendar);
            }
        }
        if (!changed) {
            return result;
        }
    }
}

std::vector<StoreReminder> StoreState::reminders(TimePoint from, TimePoint to,
                                                 const std::optional<std::vector<std::string>>& ids) {
    const std::lock_guard lock(mutex_);
    const CalendarIndex& calendars = index();
    return reminders_.dueIn(from, to, wantedSlots(ids), calendars);
}

std::optional<EventStore::ItemKind> StoreState::item(const std::string& identifier) {
    const std::lock_guard lock(mutex_);
    const auto [calendar, entry] = index().find(identifier);
    if (entry == nullptr || !entry->parsed) {
        return std::nullopt;
    }
    return entry->parsed->hasEvents() ? EventStore::ItemKind::event : EventStore::ItemKind::reminder;
}

void StoreState::write(const std::string& identifier, const Edit& edit) {
    {
        const std::lock_guard lock(mutex_);
        CalendarIndex& calendars = index();
        const auto [calendar, entry] = calendars.find(identifier);
        if (entry == nullptr || !entry->parsed) {
            throw StoreError(StoreError::Code::notFound, "No item " + identifier);
        }
        const std::filesystem::path path = calendar->folder / identifier.substr(identifier.rfind('/') + 1);
        const auto current = readSnapshot(path);
        if (!current || contentHash(current->bytes) != entry->hash) {
            throw StoreError(StoreError::Code::conflict,
                             path.string() + " changed on disk since it was read; nothing was changed");
        }
        EditContext context{identifier, {}, calendars.userZone(), options_.now(), newItemUid()};
        for (const std::string& address : calendar->calendar->addresses) {
            context.userAddresses.push_back(normalizedAddress(address));
        }
        const EditedItem edited = edit(current->bytes, context);
        const std::string addedName = context.splitOffUid + ".ics";
        if (edited.splitOff) {
            createFile(calendar->folder / addedName, *edited.splitOff,
                       ReplaceHooks{{}, options_.syncFolderHook, options_.warning});
        }
        try {
            replaceFile(path, edited.text, current->stamp,
                        ReplaceHooks{options_.writeStepHook, options_.syncFolderHook, options_.warning});
        } catch (const StoreError&) {
            // The item's file is as it was: so is the folder.
            if (edited.splitOff) {
                std::error_code ignored;
                std::filesystem::remove(calendar->folder / addedName, ignored);
            }
            throw;
        }
        auto written = readSnapshot(path);
        if (!written || written->overLimit) {
            written = FileSnapshot{edited.text, stampOf(path).value_or(FileStamp{})};
        }
        calendars.replace(identifier, std::move(*written));
        if (edited.splitOff) {
            calendars.refreshFiles({{calendar->folder, {addedName}}});
        }
        takeInChanges();
    }
    scheduleChange();
}

void StoreState::forgetDerived() {
    occurrences_.clear();
    reminders_.clear();
}

void StoreState::takeInChanges() {
    ++generation_;
    if (const auto changed = index_->takeChangedFiles()) {
        occurrences_.update(*changed, *index_);
        reminders_.clear();
    } else {
        forgetDerived();
    }
}

void StoreState::noteChanges(FolderChanges changes) {
    {
        const std::lock_guard lock(changesMutex_);
        pendingChanges_.merge(std::move(changes));
    }
    scheduleChange();
}

void StoreState::scheduleChange() {
    const auto scheduler = scheduler_.lock();
    if (!scheduler) {
        return;
    }
    const std::lock_guard lock(changesMutex_);
    // Each change moves the announcement to a quiet period later, but never past the longest
    // delay after the first change of the burst.
    const auto now = scheduler->now();
    if (!burstStart_) {
        burstStart_ = now;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*burstStart_ + options_.longestDelay - now);
    const auto delay = std::clamp(left, std::chrono::milliseconds(0), options_.quietPeriod);
    std::weak_ptr<StoreState> weak = weak_from_this();
    scheduler->scheduleReplacing(delay, [weak] {
        if (const auto state = weak.lock()) {
            state->deliverChange();
        }
    });
}

void StoreState::deliverChange() {
    FolderChanges changes;
    {
        const std::lock_guard lock(changesMutex_);
        changes = std::exchange(pendingChanges_, FolderChanges{});
        burstStart_.reset();
    }
    {
        const std::lock_guard lock(mutex_);
        if (index_) {
            CalendarIndex::FilesRefresh refresh{false, changes.rescan};
            if (!changes.rescan) {
                refresh = index_->refreshFiles(changes.files);
            }
            // The occurrences made of a dropped item point into it: a change found by either
            // step is taken in.
            const bool changed = (refresh.needsRescan && refreshAll()) || refresh.changed;
            if (changed) {
                takeInChanges();
            }
        }
    }
    subscribers_->notifyAll();
}

} // namespace vantor::store
