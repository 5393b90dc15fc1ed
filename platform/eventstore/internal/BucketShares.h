#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/eventstore/internal/Expansion.h"

namespace vantor::store {

// One file's occurrences in each time bucket it was expanded for. Most files have none in a
// given bucket: such a bucket costs the file one number, not a container of its own.
class BucketShares {
public:
    bool isExpanded(std::int64_t bucket) const { return std::binary_search(expanded_.begin(), expanded_.end(), bucket); }

    // The file's occurrences in an expanded bucket (none when it has none there).
    const std::vector<RawOccurrence>& in(std::int64_t bucket) const {
        static const std::vector<RawOccurrence> none;
        const auto found = findShare(bucket);
        return found != shares_.end() ? found->second : none;
    }

    void add(std::int64_t bucket, std::vector<RawOccurrence> occurrences) {
        expanded_.insert(std::lower_bound(expanded_.begin(), expanded_.end(), bucket), bucket);
        if (!occurrences.empty()) {
            shares_.emplace_back(bucket, std::move(occurrences));
        }
    }

    // Keeps at most `count` occurrences of the bucket.
    void truncate(std::int64_t bucket, std::size_t count) {
        if (const auto found = findShare(bucket); found != shares_.end() && found->second.size() > count) {
            found->second.resize(count);
        }
    }

    void erase(std::int64_t bucket) {
        expanded_.erase(std::remove(expanded_.begin(), expanded_.end(), bucket), expanded_.end());
        if (const auto found = findShare(bucket); found != shares_.end()) {
            shares_.erase(found);
        }
    }

    void clear() {
        expanded_.clear();
        expanded_.shrink_to_fit();
        shares_.clear();
        shares_.shrink_to_fit();
    }

private:
    using Share = std::pair<std::int64_t, std::vector<RawOccurrence>>;

    std::vector<Share>::iterator findShare(std::int64_t bucket) {
        return std::find_if(shares_.begin(), shares_.end(), [bucket](const Share& share) { return share.first == bucket; });
    }
    std::vector<Share>::const_iterator findShare(std::int64_t bucket) const {
        return std::find_if(shares_.begin(), shares_.end(), [bucket](const Share& share) { return share.first == bucket; });
    }

    std::vector<std::int64_t> expanded_; // sorted
    std::vector<Share> shares_;          // the buckets where the file has occurrences
};

} // namespace vantor::store
