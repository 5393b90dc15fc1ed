#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "core/model/EventStatus.h"
#include "core/model/EventType.h"

namespace vantor {
namespace {

TEST(EventStatus, SortsAcceptedMaybeDeclinedPendingUnknown) {
    std::vector<EventStatus> statuses{EventStatus::unknown, EventStatus::pending, EventStatus::declined,
                                      EventStatus::maybe, EventStatus::accepted};
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<EventStatus>{EventStatus::accepted, EventStatus::maybe, EventStatus::declined,
                                                  EventStatus::pending, EventStatus::unknown}));
}

TEST(EventStatus, ComparisonsFollowTheSortKeysNotTheDeclarationOrder) {
    EXPECT_TRUE(EventStatus::declined < EventStatus::pending);
    EXPECT_FALSE(EventStatus::pending < EventStatus::declined);
    EXPECT_TRUE(EventStatus::declined <= EventStatus::declined);
    EXPECT_TRUE(EventStatus::pending >= EventStatus::declined);
    EXPECT_TRUE(EventStatus::unknown > EventStatus::pending);
    EXPECT_FALSE(EventStatus::maybe > EventStatus::maybe);
}

TEST(EventStatus, HashesByCase) {
    const std::unordered_set<EventStatus> statuses{EventStatus::accepted, EventStatus::maybe,   EventStatus::pending,
                                                   EventStatus::declined, EventStatus::unknown, EventStatus::maybe};
    EXPECT_EQ(statuses.size(), 5u);
}

TEST(EventType, EqualOnlyForTheSameKindAndForEventsTheSameStatus) {
    const std::vector<EventType> all{EventType::event(EventStatus::accepted), EventType::event(EventStatus::maybe),
                                     EventType::event(EventStatus::unknown), EventType::birthday(),
                                     EventType::reminder()};
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            EXPECT_EQ(all[i] == all[j], i == j) << i << " vs " << j;
        }
    }
}

} // namespace
} // namespace vantor
