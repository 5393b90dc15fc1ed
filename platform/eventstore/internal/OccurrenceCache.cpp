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

// Expands one file for a bucket and keeps its share there; returns whether a repeat rule was
// cut off.
bool expandShare(const ItemEntry& item, BucketShares::Slot slot, TimePoint from, TimePoint to,
                 const icaltimezone* userZone) {
    std::vector<RawOccurrence> occurrences;
    ExpansionBudget budget(from, to);
    for (const EventSeries& series : item.parsed->series) {
        auto more = expandSeries(series, from, to, userZone, &budget);
        occurrences.insert(occurrences.end(), more.begin(), more.end());
        if (!budget.step()) {
            budget.truncated = true; // a file of very many series
            break;
        }
    }
    item.occurrencesByBucket.add(slot, std::move(occurrences));
    return budget.truncated;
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

const std::vector<BucketOccurrence>& OccurrenceCache::bucket(std::int64_t index, const CalendarIndex& calendars) {
    if (const auto found = buckets_.find(index); found != buckets_.end()) {
        return found->second;
    }
    const BucketShares::Slot slot = slotFor(index, calendars);
    const TimePoint from = bucketStart(index);
    const TimePoint to = bucketStart(index + 1);
    struct Work {
        const ItemEntry* item;
        std::uint32_t slot;
    };
    std::vector<Work> items;
    std::vector<const ItemEntry*> missing;
    for (const CalendarEntry* calendar : calendars.bySlot()) {
        for (const auto& [name, item] : calendar->items) {
            if (item.parsed && item.parsed->hasEvents()) {
                items.push_back({&item, calendar->slot});
                if (!item.occurrencesByBucket.isExpanded(slot)) {
                    missing.push_back(&item);
                }
            }
        }
    }
    std::vector<char> truncated(missing.size(), 0);
    threads::parallelFor(missing.size(), [&](std::size_t i) {
        truncated[i] = expandShare(*missing[i], slot, from, to, calendars.userZone()) ? 1 : 0;
    });
    limitCutOffFiles(missing, truncated, slot, from);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const std::string identifier(missing[i]->parsed->identifier.str());
        if (truncated[i] != 0 && calendars.warn() && warnedTruncated_.insert(identifier).second) {
            calendars.warn()("a repeat rule in " + identifier + " repeats too often: showing at most " +
                             std::to_string(limits::occurrencesPerRuleAndDay) + " of its occurrences a day");
        }
    }
    std::size_t total = 0;
    for (const Work& work : items) {
        total += work.item->occurrencesByBucket.in(slot).size();
    }
    std::vector<BucketOccurrence> merged;
    merged.reserve(total); // kept for as long as the bucket is cached: no room to spare
    for (const Work& work : items) {
        for (const RawOccurrence& raw : work.item->occurrencesByBucket.in(slot)) {
            merged.push_back({raw.start, raw.end, raw.occurrenceStart, raw.component, work.item, work.slot});
        }
    }
    std::sort(merged.begin(), merged.end(), occursBefore);
    if (std::any_of(truncated.begin(), truncated.end(), [](char t) { return t != 0; })) {
        slotCutOff_[slot] = 1;
    }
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
                cutOff = expandShare(item, slot, bucketStart(bucket->first), bucketStart(bucket->first + 1),
                                     calendars.userZone()) ||
                         cutOff;
            }
            for (const RawOccurrence& raw : item.occurrencesByBucket.in(slot)) {
                added.push_back({raw.start, raw.end, raw.occurrenceStart, raw.component, &item, reread.slot});
            }
        }
        if (cutOff) {
            // Made whole when asked for: the changed files are expanded again then, so that
            // they share the bound with the others and the cut is warned of.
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
    const auto farthest = std::max_element(slotBuckets_.begin(), slotBuckets_.end(), [&](std::int64_t a, std::int64_t b) {
        return distance(a) < distance(b);
    });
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
