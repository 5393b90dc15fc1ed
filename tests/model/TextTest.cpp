#include <gtest/gtest.h>

#include <unordered_set>

#include "core/model/Text.h"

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

} // namespace
} // namespace vantor
