#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/text/Graphemes.h"

namespace vantor::testing {
namespace {

struct GraphemeCase {
    const char* name;
    std::string text;
    std::size_t count;
    std::size_t prefixLength;
    std::string prefix;
};

class GraphemesTest : public ::testing::TestWithParam<GraphemeCase> {};

TEST_P(GraphemesTest, CountsAndCutsUserPerceivedCharacters) {
    EXPECT_EQ(graphemeCount(GetParam().text), GetParam().count);
    EXPECT_EQ(graphemePrefix(GetParam().text, GetParam().prefixLength), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GraphemesTest,
    ::testing::Values(GraphemeCase{"Empty", "", 0, 3, ""}, GraphemeCase{"PlainAscii", "Stand-up", 8, 5, "Stand"},
                      GraphemeCase{"PrefixLongerThanTheText", "Lunch", 5, 9, "Lunch"},
                      GraphemeCase{"CrLfIsOneCharacter", "a\r\nb", 3, 2, "a\r\n"},
                      GraphemeCase{"LoneCrAndLfCountApart", "a\n\rb", 4, 2, "a\n"},
                      GraphemeCase{"CombiningAccentAfterAscii", "Cafe\u0301 bar", 8, 4, "Cafe\u0301"},
                      GraphemeCase{"FlagIsOneCharacter", "\U0001F1E9\U0001F1EA ok", 4, 1, "\U0001F1E9\U0001F1EA"},
                      GraphemeCase{"InvalidBytesCountOneEach", "ab\xff\xfe", 4, 3, "ab\xef\xbf\xbd"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GraphemesThreadsTest, TwoThreadsCountAtOnce) {
    const std::string title = "R\u00e9union d\u2019\u00e9quipe \U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::size_t expected = graphemeCount(title);
    bool agreed = true;
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i)
            agreed = agreed && graphemeCount(title) == expected;
    });
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(graphemeCount(title), expected);
    other.join();
    EXPECT_TRUE(agreed);
}

} // namespace
} // namespace vantor::testing
