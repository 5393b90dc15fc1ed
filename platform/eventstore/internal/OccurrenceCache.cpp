#include "platform/eventstore/internal/OccurrenceCache.h"

#include <algorithm>

#include "platform/threads/ParallelFor.h"

namespace vantor::store {

std::int64_t OccurrenceCache::bucketOf(TimePoint time) {
    const auto length = std::chrono::duration_cast<TimePoint::duration>(bucketLength).count();
    const auto since = time.time_since_epoch().count();
    return since >= 0 ? since / length : -((-since + length - 1) / length);
}

TimePoint OccurrenceCache::bucketStart(std::int64_t bucket) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(bucketLength) * bucket);
}

bool occursBefore(const BucketOccurrence& a, const BucketOccurrence& b) {
    if (a.start != b.start) {
        return a.start < b.start;
    }
    const int byItem = a.component->details->itemIdentifier.str().compare(b.component->details->itemIdentifier.str());
    if (byItem != 0) {
        return byItem < 0;
    }
    return a.occurrenceStart < b.occurrenceStart;
}

namespace {

// Expands one file for a bucket, in at most `steps` steps of its rules.
ExpandedShare expandItem(std::shared_ptr<const ParsedItem> item, TimePoint from, TimePoint to,
                         const icaltimezone* userZone, int steps = limits::stepsPerFileAndWindow) {
    ExpandedShare share{std::move(item), {}, false};
    ExpansionBudget budget(from, to, steps);
    for (const EventSeries& series : share.item->series) {
        auto more = expandSeries(series, from, to, userZone, &budget);
        share.occurrences.insert(share.occurrences.end(), more.begin(), more.end());
        if (!budget.step()) {
            budget.truncated = true; // a file of very many series
            break;
        }
    }
    share.truncated = budget.truncated;
    return share;
}

// Expands one file of the index for a bucket while the store's lock is held, and keeps its
// share there; returns whether it was cut off (a rule repeating too often, or more steps
// than the lock may be held for).
bool expandShareWhileLocked(const ItemEntry& item, BucketShares::Slot slot, TimePoint from, TimePoint to,
                            const icaltimezone* userZone) {
    ExpandedShare share = expandItem(item.parsed, from, to, userZone, limits::stepsWhileLocked);
    item.occurrencesByBucket.add(slot, std::move(share.occurrences));
    return share.truncated;
}

// Keeps a bucket within its bound: when there are too many occurrences, the files that were
// cut off already (they repeat too often to be shown whole) share what is left.
void limitCutOffFiles(const std::vector<const ItemEntry*>& expanded, const std::vector<char>& truncated,
                      BucketShares::Slot slot, TimePoint from) {
    std::size_t total = 0;
    std::size_t cutOff = 0;
    std::size_t cutOffTotal = 0;
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const std::size_t count = expanded[i]->occurrencesByBucket.in(slot).size();
        total += count;
        if (truncated[i] != 0) {
            ++cutOff;
            cutOffTotal += count;
        }
    }
    const auto bound = static_cast<std::size_t>(limits::occurrencesPerBucket);
    if (total <= bound || cutOff == 0) {
        return;
    }
    const std::size_t room = total - cutOffTotal >= bound ? 0 : bound - (total - cutOffTotal);
    const std::size_t share = room / cutOff;
    const auto days = static_cast<std::size_t>(OccurrenceCache::bucketLength / std::chrono::hours(24));
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        if (truncated[i] != 0) {
            // The same share of every day, so that the cut leaves no day empty.
            expanded[i]->occurrencesByBucket.keepPerDay(slot, share / days, from);
        }
    }
}

} // namespace

BucketWork OccurrenceCache::missingFrom(std::int64_t index, const CalendarIndex& calendars) const {
    BucketWork work{index, calendars.userZone(), {}};
    if (isCached(index)) {
        return work;
    }
    const auto held = std::find(slotBuckets_.begin(), slotBuckets_.end(), index);
    const auto slot = static_cast<BucketShares::Slot>(held - slotBuckets_.begin());
    for (const CalendarEntry* calendar : calendars.bySlot()) {
        for (const auto& [name, item] : calendar->items) {
            if (item.parsed && item.parsed->hasEvents() &&
                (held == slotBuckets_.end() || !item.occurrencesByBucket.isExpanded(slot))) {
                work.items.push_back(item.parsed);
            }
        }
    }
    return work;
}

std::vector<ExpandedShare> OccurrenceCache::expand(const BucketWork& work) {
    std::vector<ExpandedShare> shares(work.items.size());
    const TimePoint from = bucketStart(work.bucket);
    const TimePoint to = bucketStart(work.bucket + 1);
    threads::parallelFor(work.items.size(),
                         [&](std::size_t i) { shares[i] = expandItem(work.items[i], from, to, work.userZone); });
    return shares;
}

void OccurrenceCache::takeIn(std::int64_t index, std::vector<ExpandedShare> shares, const CalendarIndex& calendars) {
    if (isCached(index) || shares.empty()) {
        return;
    }
    const BucketShares::Slot slot = slotFor(index, calendars);
    const auto byItem = [](const ExpandedShare& a, const ExpandedShare& b) { return a.item.get() < b.item.get(); };
    std::sort(shares.begin(), shares.end(), byItem);
    std::vector<const ItemEntry*> taken;
    std::vector<char> truncated;
    for (const CalendarEntry* calendar : calendars.bySlot()) {
        for (const auto& [name, item] : calendar->items) {
            if (!item.parsed || item.occurrencesByBucket.isExpanded(slot)) {
                continue;
            }
            // The share was made from this very parse: the work held it, so no other parse
            // can have taken its address since.
            const auto found = std::lower_bound(
                shares.begin(), shares.end(), item.parsed.get(),
                [](const ExpandedShare& share, const ParsedItem* parsed) { return share.item.get() < parsed; });
            if (found == shares.end() || found->item != item.parsed) {
                continue;
            }
            item.occurrencesByBucket.add(slot, std::move(found->occurrences));
            taken.push_back(&item);
            truncated.push_back(found->truncated ? 1 : 0);
        }
    }
    limitCutOffFiles(taken, truncated, slot, bucketStart(index));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const std::string identifier(taken[i]->parsed->identifier.str());
        if (truncated[i] != 0 && calendars.warn() && warnedTruncated_.insert(identifier).second) {
            calendars.warn()("a repeat rule in " + identifier + " repeats too often: showing at most " +
                             std::to_string(limits::occurrencesPerRuleAndDay) + " of its occurrences a day");
        }
    }
    if (std::any_of(truncated.begin(), truncated.end(), [](char t) { return t != 0; })) {
        slotCutOff_[slot] = 1;
    }
}

const std::vector<BucketOccurrence>& OccurrenceCache::bucket(std::int64_t index, const CalendarIndex& calendars) {
    if (const auto found = buckets_.find(index); found != buckets_.end()) {
        return found->second;
    }
    takeIn(index, expand(missingFrom(index, calendars)), calendars);
    const BucketShares::Slot slot = slotFor(index, calendars);
    struct Work {
        const ItemEntry* item;
        std::uint32_t slot;
    };
    std::vector<Work> items;
    std::size_t total = 0;
    for (const CalendarEntry* calendar : calendars.bySlot()) {
        for (const auto& [name, item] : calendar->items) {
            if (item.parsed && item.parsed->hasEvents()) {
                items.push_back({&item, calendar->slot});
                total += item.occurrencesByBucket.in(slot).size();
            }
        }
    }
    std::vector<BucketOccurrence> merged;
    merged.reserve(total); // kept for as long as the bucket is cached: no room to spare
    for (const Work& work : items) {
        for (const RawOccurrence& raw : work.item->occurrencesByBucket.in(slot)) {
            merged.push_back({raw.start, raw.end, raw.occurrenceStart, raw.component, work.item, work.slot});
        }
    }
    std::sort(merged.begin(), merged.end(), occursBefore);
    return buckets_.emplace(index, std::move(merged)).first->second;
}

void OccurrenceCache::update(const ChangedFiles& changed, const CalendarIndex& calendars) {
    std::vector<const ItemEntry*> gone;
    gone.reserve(changed.reread.size() + changed.removed.size());
    for (const ChangedFiles::Reread& reread : changed.reread) {
        gone.push_back(reread.item);
    }
    gone.insert(gone.end(), changed.removed.begin(), changed.removed.end());
    std::sort(gone.begin(), gone.end());
    const auto isGone = [&](const BucketOccurrence& occurrence) {
        return std::binary_search(gone.begin(), gone.end(), occurrence.item);
    };
    for (auto bucket = buckets_.begin(); bucket != buckets_.end();) {
        const auto held = std::find(slotBuckets_.begin(), slotBuckets_.end(), bucket->first);
        const auto slot = static_cast<BucketShares::Slot>(held - slotBuckets_.begin());
        if (held == slotBuckets_.end() || slotCutOff_[slot] != 0) {
            bucket = buckets_.erase(bucket);
            continue;
        }
        std::vector<BucketOccurrence> added;
        bool cutOff = false;
        for (const ChangedFiles::Reread& reread : changed.reread) {
            const ItemEntry& item = *reread.item;
            if (!item.parsed || !item.parsed->hasEvents()) {
                continue;
            }
            if (!item.occurrencesByBucket.isExpanded(slot)) {
                cutOff = expandShareWhileLocked(item, slot, bucketStart(bucket->first), bucketStart(bucket->first + 1),
                                                calendars.userZone()) ||
                         cutOff;
            }
            for (const RawOccurrence& raw : item.occurrencesByBucket.in(slot)) {
                added.push_back({raw.start, raw.end, raw.occurrenceStart, raw.component, &item, reread.slot});
            }
        }
        if (cutOff) {
            // Made whole when asked for: the changed files are expanded again then, without the
            // lock, so that they share the bound with the others and a cut is warned of.
            for (const ChangedFiles::Reread& reread : changed.reread) {
                reread.item->occurrencesByBucket.erase(slot);
            }
            bucket = buckets_.erase(bucket);
            continue;
        }
        std::vector<BucketOccurrence>& merged = bucket->second;
        merged.erase(std::remove_if(merged.begin(), merged.end(), isGone), merged.end());
        std::sort(added.begin(), added.end(), occursBefore);
        const auto middle = static_cast<std::ptrdiff_t>(merged.size());
        merged.insert(merged.end(), added.begin(), added.end());
        std::inplace_merge(merged.begin(), merged.begin() + middle, merged.end(), occursBefore);
        ++bucket;
    }
}

BucketShares::Slot OccurrenceCache::slotFor(std::int64_t index, const CalendarIndex& calendars) {
    const auto held = std::find(slotBuckets_.begin(), slotBuckets_.end(), index);
    if (held != slotBuckets_.end()) {
        return static_cast<BucketShares::Slot>(held - slotBuckets_.begin());
    }
    if (slotBuckets_.size() < maxBuckets) {
        slotBuckets_.push_back(index);
        slotCutOff_.push_back(0);
        return static_cast<BucketShares::Slot>(slotBuckets_.size() - 1);
    }
    // The bucket farthest from this one gives up its slot, with every file's share of it.
    const auto distance = [index](std::int64_t other) { return other > index ? other - index : index - other; };
    const auto farthest = std::max_element(slotBuckets_.begin(), slotBuckets_.end(),
                                           [&](std::int64_t a, std::int64_t b) { return distance(a) < distance(b); });
    const auto slot = static_cast<BucketShares::Slot>(farthest - slotBuckets_.begin());
    buckets_.erase(*farthest);
    for (const CalendarEntry* calendar : calendars.bySlot()) {
        for (const auto& [name, item] : calendar->items) {
            item.occurrencesByBucket.erase(slot);
        }
    }
    *farthest = index;
    slotCutOff_[slot] = 0;
    return slot;
}

} // namespace vantor::store
