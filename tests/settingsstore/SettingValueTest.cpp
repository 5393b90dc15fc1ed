#include "platform/settingsstore/SettingValue.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace vantor {
namespace {

using List = SettingValue::List;

struct ScalarCase {
    const char* name;
    std::optional<SettingValue> value;
    bool asBool;
    std::int64_t asInteger;
    double asDouble;
    std::optional<std::string> asText;
};

class ScalarReads : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarReads, ConvertLikeThePlatform) {
    const auto& c = GetParam();
    EXPECT_EQ(toBool(c.value), c.asBool);
    EXPECT_EQ(toInteger(c.value), c.asInteger);
    EXPECT_DOUBLE_EQ(toDouble(c.value), c.asDouble);
    EXPECT_EQ(toText(c.value), c.asText);
}

constexpr auto maxInteger = std::numeric_limits<std::int64_t>::max();
constexpr auto minInteger = std::numeric_limits<std::int64_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Table, ScalarReads,
    ::testing::Values(
        ScalarCase{"absent", std::nullopt, false, 0, 0.0, std::nullopt},
        ScalarCase{"null", SettingValue{}, false, 0, 0.0, std::nullopt}, ScalarCase{"true", true, true, 1, 1.0, "1"},
        ScalarCase{"false", false, false, 0, 0.0, "0"}, ScalarCase{"integerOne", 1, true, 1, 1.0, "1"},
        ScalarCase{"negative", -1, true, -1, -1.0, "-1"}, ScalarCase{"zero", 0, false, 0, 0.0, "0"},
        ScalarCase{"fraction", 1.75, true, 1, 1.75, "1.75"},
        ScalarCase{"negativeFraction", -2.5, true, -2, -2.5, "-2.5"},
        ScalarCase{"smallFraction", 0.25, true, 0, 0.25, "0.25"},
        ScalarCase{"hugeDouble", 1e300, true, maxInteger, 1e300, "1e+300"},
        ScalarCase{"hugeNegativeDouble", -1e300, true, minInteger, -1e300, "-1e+300"},
        ScalarCase{"textYes", "YES", true, 0, 0.0, "YES"}, ScalarCase{"textTrue", "true", true, 0, 0.0, "true"},
        ScalarCase{"textNo", "no", false, 0, 0.0, "no"}, ScalarCase{"textNumber", " 42", true, 42, 42.0, " 42"},
        ScalarCase{"textLeadingNumber", "12abc", true, 12, 12.0, "12abc"},
        ScalarCase{"textFraction", "+1.5", true, 1, 1.5, "+1.5"},
        ScalarCase{"textZeros", "-000", false, 0, 0.0, "-000"},
        ScalarCase{"textZeroThenDigit", "007", true, 7, 7.0, "007"}, ScalarCase{"emptyText", "", false, 0, 0.0, ""},
        ScalarCase{"list", List{1, 2}, false, 0, 0.0, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ScalarReadsNaN, NotANumberIsFalseAndZeroAsInteger) {
    const SettingValue nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(toBool(nan));
    EXPECT_EQ(toInteger(nan), 0);
    EXPECT_TRUE(std::isnan(toDouble(nan)));
}

TEST(ListReads, TextListNeedsEveryElementToBeText) {
    EXPECT_EQ(toTextList(SettingValue::textList({"a", "b"})), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(toTextList(SettingValue(List{})), std::vector<std::string>{});
    EXPECT_EQ(toTextList(SettingValue(List{"a", 1})), std::nullopt);
    EXPECT_EQ(toTextList(SettingValue("a")), std::nullopt);
    EXPECT_EQ(toTextList(std::nullopt), std::nullopt);
}

TEST(ListReads, IntegerListKeepsWholeNumbersOnly) {
    EXPECT_EQ(toIntegerList(SettingValue::integerList({0, 6})), (std::vector<std::int64_t>{0, 6}));
    EXPECT_EQ(toIntegerList(SettingValue(List{3, "x", 2.0, 2.5, true, SettingValue{}, 5})),
              (std::vector<std::int64_t>{3, 2, 5}));
    EXPECT_EQ(toIntegerList(SettingValue(7)), std::nullopt);
    EXPECT_EQ(toIntegerList(std::nullopt), std::nullopt);
}

TEST(SettingValueTest, UnsignedBeyondTheIntegerRangeIsRefused) {
    EXPECT_EQ(SettingValue(std::uint64_t{4}), SettingValue(std::int64_t{4}));
    EXPECT_THROW(static_cast<void>(SettingValue(std::numeric_limits<std::uint64_t>::max())), std::out_of_range);
}

} // namespace
} // namespace vantor
