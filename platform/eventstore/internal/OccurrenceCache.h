#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/eventstore/internal/CalendarIndex.h"

namespace vantor::store {

// One occurrence in a time bucket.
struct BucketOccurrence {
    TimePoint start;
    TimePoint end;
    TimePoint occurrenceStart;
    const EventComponent* component;
    const ItemEntry* item; // the file it comes from; only compared once the file changed
    std::uint32_t slot;    // the calendar's slot in the index
};


// The occurrences of every calendar, cut into buckets of fixed length: a bucket holds every
// occurrence overlapping it, sorted by start, then item identifier, then occurrence start.
// Each file's share of a bucket is kept with the file, so a change re-expands that file only.
class OccurrenceCache {
public:
    static constexpr std::chrono::hours bucketLength{24 * 32};

    static std::int64_t bucketOf(TimePoint time);
    static TimePoint bucketStart(std::int64_t bucket);

    // The bucket's occurrences, made from the index when not cached.
    const std::vector<BucketOccurrence>& bucket(std::int64_t index, const CalendarIndex& calendars);

    // Forgets the merged buckets; each file keeps its own share of them until it changes.
    void clear() { buckets_.clear(); }

    // Takes in files that changed while the other files stayed as they were: each merged
    // bucket loses the occurrences of the changed files and gains those they have now, so
    // that only the changed files are expanded again. A bucket whose files were cut off to
    // stay within its bound is dropped instead, to be made whole again when asked for.
    void update(const ChangedFiles& changed, const CalendarIndex& calendars);

private:
    static constexpr std::size_t maxBuckets = 24;
    static_assert(maxBuckets <= BucketShares::slotCount);

    // The slot that the files keep their shares of the bucket in. When every slot is taken,
    // the one of the bucket farthest from `index` is emptied for it.
    BucketShares::Slot slotFor(std::int64_t index, const CalendarIndex& calendars);

    std::map<std::int64_t, std::vector<BucketOccurrence>> buckets_;
    std::vector<std::int64_t> slotBuckets_; // the bucket each slot holds, by slot
    std::vector<char> slotCutOff_;          // by slot: whether a file's repeats were cut off there
    std::set<std::string> warnedTruncated_; // files whose repeats were cut off, warned once
};

bool occursBefore(const BucketOccurrence& a, const BucketOccurrence& b);

} // namespace vantor::store
