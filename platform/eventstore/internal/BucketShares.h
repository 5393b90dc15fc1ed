#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/eventstore/internal/Expansion.h"

namespace vantor::store {

// One file's occurrences in each cached time bucket it was expanded for, by the slot the
// cache keeps that bucket in. Most files have none in a given bucket: such a bucket costs the
// file one bit, not a container of its own.
class BucketShares {
public:
    using Slot = std::uint8_t;
    static constexpr std::size_t slotCount = 32;

    bool isExpanded(Slot slot) const { return (expanded_ & bit(slot)) != 0; }

    // The file's occurrences in an expanded slot (none when it has none there).
    const std::vector<RawOccurrence>& in(Slot slot) const {
        static const std::vector<RawOccurrence> none;
        const auto found = findShare(slot);
        return found != shares_.end() ? found->second : none;
    }

    void add(Slot slot, std::vector<RawOccurrence> occurrences) {
        expanded_ |= bit(slot);
        if (!occurrences.empty()) {
            shares_.emplace_back(slot, std::move(occurrences));
        }
    }

    // Keeps at most `perDay` occurrences of the slot starting on each day from `from` (the
    // first of each day, in the order they were added).
    void keepPerDay(Slot slot, std::size_t perDay, TimePoint from) {
        const auto found = findShare(slot);
        if (found == shares_.end()) {
            return;
        }
        std::vector<std::size_t> counts;
        std::vector<RawOccurrence>& occurrences = found->second;
        std::erase_if(occurrences, [&](const RawOccurrence& occurrence) {
            const auto day =
                static_cast<std::size_t>(std::max<std::int64_t>((occurrence.start - from) / std::chrono::hours(24), 0));
            counts.resize(std::max(counts.size(), day + 1), 0);
            return ++counts[day] > perDay;
        });
    }

    void erase(Slot slot) {
        expanded_ &= ~bit(slot);
        if (const auto found = findShare(slot); found != shares_.end()) {
            shares_.erase(found);
        }
    }

    void clear() {
        expanded_ = 0;
        shares_.clear();
        shares_.shrink_to_fit();
    }

private:
    using Share = std::pair<Slot, std::vector<RawOccurrence>>;

    static std::uint32_t bit(Slot slot) { return std::uint32_t{1} << slot; }

    std::vector<Share>::iterator findShare(Slot slot) {
        return std::find_if(shares_.begin(), shares_.end(), [slot](const Share& share) { return share.first == slot; });
    }
    std::vector<Share>::const_iterator findShare(Slot slot) const {
        return std::find_if(shares_.begin(), shares_.end(), [slot](const Share& share) { return share.first == slot; });
    }

    std::uint32_t expanded_ = 0; // a bit for each slot the file was expanded for
    std::vector<Share> shares_;  // the slots where the file has occurrences
};

} // namespace vantor::store
