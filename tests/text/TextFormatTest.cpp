#include <gtest/gtest.h>

#include "core/text/TextFormat.h"

namespace vantor {
namespace {

struct FormatCase {
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
};

TEST(FormatText, FillsOnlyTheArgumentsGivenAndKeepsStrayConversions) {
    const std::vector<FormatCase> cases{
        {"in %@", {"6h"}, "in 6h"},
        {"%@ ago", {"5m"}, "5m ago"},
        {"Quit", {}, "Quit"},
        {"100%% sure", {}, "100% sure"},
        {"%%@ stays", {"x"}, "%@ stays"},
        {"%2$@ before %1$@", {"one", "two"}, "two before one"},
        {"%@ and %@", {"one"}, "one and %@"},
        {"%@", {}, "%@"},
        {"%d items, %s, %ld", {"x"}, "%d items, %s, %ld"},
        {"%3$@", {"one"}, "%3$@"},
        {"%0$@", {"one"}, "%0$@"},
        {"%99999999999999999999$@", {"one"}, "%99999999999999999999$@"},
        {"ends in %", {}, "ends in %"},
        {"%@%@", {"a", "b"}, "ab"},
        {"argument with %@ inside: %@", {"%@ %d", "two"}, "argument with %@ %d inside: two"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatText(c.format, c.arguments), c.expected) << c.format;
    }
}

} // namespace
} // namespace vantor
