#include <gtest/gtest.h>

#include "settings/model/CalendarToggles.h"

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

TEST(CalendarIdsTest, CanonicallyEqualSpellingsAreDifferentCalendars) {
    const Text composed = "Caf\xc3\xa9";    // "é" as one code point
    const Text decomposed = "Cafe\xcc\x81"; // "e" and a combining acute accent
    EXPECT_EQ(effectiveIds(Ids{decomposed}, Ids{composed}), Ids{}) << "the stored folder is gone";
    const Ids toggled = toggledIds(decomposed, Ids{composed});
    ASSERT_EQ(toggled.size(), 2U) << "switching on the renamed folder keeps the other";
    EXPECT_EQ(toggled[1].str(), decomposed.str());
    EXPECT_EQ(toggledIds(composed, Ids{decomposed, composed}).front().str(), decomposed.str());
}

} // namespace
} // namespace vantor::testing
