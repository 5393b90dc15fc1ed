#include <string>

#include <gtest/gtest.h>

#include "shell/next/model/NextItemChoice.h"

namespace vantor::testing {
namespace {

struct TitleCase {
    const char* name;
    std::string title;
    int length;
    bool notch;
    std::string expected;
};

class ShortenTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ShortenTitleTest, CutsByUserPerceivedCharacters) {
    EXPECT_EQ(shortenTitle(GetParam().title, GetParam().length, GetParam().notch), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, ShortenTitleTest,
    ::testing::Values(
        TitleCase{"TwentyThreeCharactersToEighteen", "Quarterly planning meet", 18, false, "Quarterly planning..."},
        TitleCase{"NotchCutsToFifteenWithOneStop", "Quarterly planning meet", 15, true, "Quarterly plann."},
        TitleCase{"ACutEndingInASpaceLosesIt", "Team sync weekly", 5, false, "Team..."},
        TitleCase{"ExactlyTheLengthStaysWhole", "Stand-up", 8, false, "Stand-up"},
        TitleCase{"CombiningAccentsCountOnce", "Cafe\u0301 Cafe\u0301 Cafe\u0301", 4, false, "Cafe\u0301..."},
        TitleCase{"AFamilyEmojiIsOneCharacter", "\U0001F468\u200D\U0001F469\u200D\U0001F467 picnic", 1, false,
                  "\U0001F468\u200D\U0001F469\u200D\U0001F467..."},
        TitleCase{"LeadingLineBreakTrimmed", "\nAgenda review", 3, false, "Ag..."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SkipListTest, KeepsTheTenLatestOldestFirst) {
    std::vector<Skipped> list;
    for (int i = 0; i < 11; ++i)
        list = appendSkipped(list, Skipped{std::to_string(i), TimePoint{}});
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front().id, Text("1"));
    EXPECT_EQ(list.back().id, Text("10"));
}

} // namespace
} // namespace vantor::testing
