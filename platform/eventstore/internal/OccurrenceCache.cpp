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

const std::vector<BucketOccurrence>& OccurrenceCache::bucket(std::int64_t index, const CalendarIndex& calendars) {
    if (const auto found = buckets_.find(index); found != buckets_.end()) {
        return found->second;
    }
    if (buckets_.size() >= maxBuckets) {
        evictFarthestFrom(index, calendars);
    }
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
                if (item.occurrencesByBucket.count(index) == 0) {
                    missing.push_back(&item);
                }
            }
        }
    }
    threads::parallelFor(missing.size(), [&](std::size_t i) {
        std::vector<RawOccurrence> occurrences;
        for (const EventSeries& series : missing[i]->parsed->series) {
            auto more = expandSeries(series, from, to, calendars.userZone());
            occurrences.insert(occurrences.end(), more.begin(), more.end());
        }
        missing[i]->occurrencesByBucket.emplace(index, std::move(occurrences));
    });
    std::vector<BucketOccurrence> merged;
    for (const Work& work : items) {
        for (const RawOccurrence& raw : work.item->occurrencesByBucket.at(index)) {
            merged.push_back({raw.start, raw.end, raw.occurrenceStart, raw.component, work.slot});
        }
    }
    std::sort(merged.begin(), merged.end(), occursBefore);
    return buckets_.emplace(index, std::move(merged)).first->second;
}

void OccurrenceCache::evictFarthestFrom(std::int64_t index, const CalendarIndex& calendars) {
    const auto distance = [index](std::int64_t other) { return other > index ? other - index : index - other; };
    const auto farthest = std::max_element(buckets_.begin(), buckets_.end(), [&](const auto& a, const auto& b) {
        return distance(a.first) < distance(b.first);
    });
    const std::int64_t evicted = farthest->first;
    buckets_.erase(farthest);
    for (const CalendarEntry* calendar : calendars.bySlot()) {
        for (const auto& [name, item] : calendar->items) {
            item.occurrencesByBucket.erase(evicted);
        }
    }
}

} // namespace vantor::store
