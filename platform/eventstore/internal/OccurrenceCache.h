#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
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

// The files a bucket still needs expanded, each with the parse it was taken from, so that the
// expansion can run without the index.
struct BucketWork {
    std::int64_t bucket = 0;
    const icaltimezone* userZone = nullptr;
    std::vector<std::shared_ptr<const ParsedItem>> items;
};

// One file's occurrences in a bucket, made from `item`.
struct ExpandedShare {
    std::shared_ptr<const ParsedItem> item;
    std::vector<RawOccurrence> occurrences;
    bool truncated = false; // a repeat rule was cut off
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

    // A bucket can be made in three steps, of which only the first and last need the index
    // as it stands: take the files not yet expanded for it, expand them (with no lock held:
    // the work owns what it reads), and take in what was made.
    bool isCached(std::int64_t index) const { return buckets_.contains(index); }
    BucketWork missingFrom(std::int64_t index, const CalendarIndex& calendars) const;
    static std::vector<ExpandedShare> expand(const BucketWork& work);
    // Keeps each share whose file still has the parse it was made from and is not expanded
    // for the bucket yet; drops the others (a file read again since is expanded when asked).
    void takeIn(std::int64_t index, std::vector<ExpandedShare> shares, const CalendarIndex& calendars);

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
