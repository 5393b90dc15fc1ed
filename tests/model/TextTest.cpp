#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>

#include "core/values/Text.h"

namespace vantor {
namespace {

struct TextPair {
    const char* name;
    Text a, b;
    bool equal;
};

TEST(Text, EqualityIsCanonicalEquivalence) {
    const std::vector<TextPair> cases{
        {"precomposed and combining acute", "caf\u00e9", "cafe\u0301", true},
        {"angstrom sign and A with ring", "\u212b", "\u00c5", true},
        {"Hangul syllable and its jamo", "\uac00", "\u1100\u1161", true},
        {"combining marks in either order", "a\u0323\u0307", "a\u0307\u0323", true},
        {"compatibility forms differ", "\ufb01", "fi", false},
        {"ASCII case differs", "Team", "team", false},
        {"trailing space differs", "Team", "Team ", false},
        {"different accents", "caf\u00e9", "caf\u00e8", false},
        {"empty texts", "", "", true},
    };
    for (const TextPair& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash()) << c.name;
        }
    }
}

TEST(Text, KeepsTheBytesAsGiven) {
    const Text decomposed("cafe\u0301");
    EXPECT_EQ(decomposed.str(), "cafe\u0301");
    EXPECT_EQ(decomposed.normalized(), "caf\u00e9");
}

TEST(Text, EquivalentTextsAreOneKeyOfAHashSet) {
    const std::unordered_set<Text> names{Text("Jos\u00e9"), Text("Jose\u0301"), Text("Jose")};
    EXPECT_EQ(names.size(), 2u);
}

TEST(Text, CopiesShareTheBytesAndOutliveTheOriginal) {
    std::optional<Text> original(Text(std::string(40, 'x') + "\u00e9"));
    const Text copy = *original;
    const Text copyOfCopy = copy;
    EXPECT_EQ(copy.str().data(), original->str().data()) << "a copy holds the same bytes, not a copy of them";
    EXPECT_EQ(copyOfCopy.str().data(), copy.str().data());
    original.reset();
    EXPECT_EQ(copy.str(), std::string(40, 'x') + "\u00e9");
}

TEST(Text, EmptyAndMovedFromTextsReadAsEmpty) {
    for (const Text& empty : {Text(), Text(""), Text(std::string()), Text(std::string_view())}) {
        EXPECT_TRUE(empty.empty());
        EXPECT_EQ(empty.str(), "");
        EXPECT_EQ(empty, Text());
        EXPECT_EQ(empty.hash(), Text().hash());
    }
    Text moved("Team");
    const Text target = std::move(moved);
    EXPECT_EQ(target.str(), "Team");
    EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
    EXPECT_FALSE(target.empty());
}

TEST(Text, AssignmentsShareReplaceAndSurviveSelfAssignment) {
    Text title("Weekly planning with the whole team");
    Text other("Standup");
    other = title; // the old bytes are let go of, the new ones shared
    EXPECT_EQ(other.str().data(), title.str().data());
    const Text& alias = other;
    other = alias; // self-assignment keeps the bytes
    EXPECT_EQ(other.str(), "Weekly planning with the whole team");
    Text target("Review");
    target = std::move(other);
    EXPECT_EQ(target.str().data(), title.str().data());
    Text& same = target;
    target = std::move(same); // self-move keeps the bytes
    EXPECT_EQ(target.str(), "Weekly planning with the whole team");
    title = Text();
    EXPECT_EQ(target.str(), "Weekly planning with the whole team") << "the last holder keeps the bytes alive";
}

} // namespace
} // namespace vantor
