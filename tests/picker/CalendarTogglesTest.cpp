#include <gtest/gtest.h>

#include "core/picker/CalendarToggles.h"

namespace vantor::testing {
namespace {

using Ids = std::vector<Text>;

TEST(EffectiveIdsTest, NothingStoredMeansAllAndStoredIdsKeepTheirOrderWithoutUnknownOnes) {
    const Ids all = {"a", "b", "m", "m"};
    EXPECT_EQ(effectiveIds(std::nullopt, all), all);
    EXPECT_EQ(effectiveIds(Ids{}, all), Ids{});
    EXPECT_EQ(effectiveIds(Ids{"m", "gone", "a"}, all), (Ids{"m", "a"}));
    EXPECT_EQ(effectiveIds(Ids{"a", "a"}, all), (Ids{"a", "a"})) << "an identifier stored twice stays twice";
}

TEST(ToggledIdsTest, RemovesEveryOccurrenceOrAppendsOnce) {
    EXPECT_EQ(toggledIds("m", {"a", "m", "b", "m"}), (Ids{"a", "b"}));
    EXPECT_EQ(toggledIds("m", {"a", "b"}), (Ids{"a", "b", "m"}));
    EXPECT_EQ(toggledIds("m", {}), Ids{"m"});
}

} // namespace
} // namespace vantor::testing
