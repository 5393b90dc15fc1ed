#include <gtest/gtest.h>

#include "events/model/RowTexts.h"

namespace vantor {
namespace {

TEST(RowTexts, FirstLineStopsAtAnyBreak) {
    EXPECT_EQ(firstLine("one\r\ntwo"), "one");
    EXPECT_EQ(firstLine("one\xC2\x85two"), "one");
    EXPECT_EQ(firstLine("one\xE2\x80\xA9two"), "one");
    EXPECT_EQ(firstLine("no break"), "no break");
}

TEST(RowTexts, CapitalizedFirstBeyondAscii) {
    EXPECT_EQ(capitalizedFirst("yesterday"), "Yesterday");
    EXPECT_EQ(capitalizedFirst("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9"); // été
    EXPECT_EQ(capitalizedFirst(""), "");
}

} // namespace
} // namespace vantor
