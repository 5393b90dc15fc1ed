#include <gtest/gtest.h>

#include "core/text/StringsFile.h"

namespace vantor {
namespace {

TEST(StringsFile, ReadsEntriesWithEscapesAndComments) {
    const StringsFile file = StringsFile::parse(R"(/* a comment
   over two lines */
"quit" = "Beenden";   // trailing comment
"quote" = "say \"hi\"\n\tand \\ more";
  "spaced"="ok" ;
)");
    EXPECT_TRUE(file.errors.empty());
    EXPECT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries.at("quit"), "Beenden");
    EXPECT_EQ(file.entries.at("quote"), "say \"hi\"\n\tand \\ more");
    EXPECT_EQ(file.entries.at("spaced"), "ok");
}

TEST(StringsFile, ReportsMalformedEntriesWithTheirLineAndKeepsTheRest) {
    const StringsFile file = StringsFile::parse(R"("good" = "yes";
"no equals" "x";
"unterminated = x;
"missing semicolon" = "x"
"after" = "still read";
bare words
)");
    EXPECT_EQ(file.entries.at("good"), "yes");
    EXPECT_EQ(file.entries.at("after"), "still read");
    EXPECT_EQ(file.entries.count("no equals"), 0u);
    ASSERT_EQ(file.errors.size(), 4u);
    EXPECT_EQ(file.errors[0], "line 2: expected \"=\" after the key");
    EXPECT_EQ(file.errors[1], "line 3: unterminated quoted text");
    EXPECT_EQ(file.errors[2], "line 4: expected \";\" after the text");
    EXPECT_EQ(file.errors[3], "line 6: expected a quoted text");
}

} // namespace
} // namespace vantor
