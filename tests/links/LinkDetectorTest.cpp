#include "core/links/LinkDetector.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct Found {
    std::string covered;
    std::string url;
    friend bool operator==(const Found&, const Found&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Found& f) { return out << f.covered << " -> " << f.url; }
};

std::vector<Found> find(std::string_view text) {
    std::vector<Found> found;
    for (const DetectedLink& link : detectLinks(text)) {
        found.push_back({std::string(text.substr(link.offset, link.length)), std::string(link.url.absoluteString())});
    }
    return found;
}

struct DetectCase {
    std::string text;
    std::vector<Found> links;
};

TEST(LinkDetector, FindsLinksInFreeText) {
    const std::vector<DetectCase> cases = {
        {"Join: https://zoom.us/j/123?pwd=abc.", {{"https://zoom.us/j/123?pwd=abc", "https://zoom.us/j/123?pwd=abc"}}},
        {"(see https://example.com/a_(b)) and <http://x.org/y>, ok",
         {{"https://example.com/a_(b)", "https://example.com/a_(b)"}, {"http://x.org/y", "http://x.org/y"}}},
        {"a https://a.com b webcal://b.org/c!",
         {{"https://a.com", "https://a.com"}, {"webcal://b.org/c", "webcal://b.org/c"}}},
        {"https://example.com/go?to=https://zoom.us/j/1",
         {{"https://example.com/go?to=https://zoom.us/j/1", "https://example.com/go?to=https://zoom.us/j/1"}}},
        {"example.com/go?to=https://zoom.us/j/1 x",
         {{"example.com/go?to=https://zoom.us/j/1", "http://example.com/go?to=https://zoom.us/j/1"}}},
        {"note:https://a.org", {{"https://a.org", "https://a.org"}}},
        // In angle brackets a link runs to the closing bracket, punctuation and all.
        {"Slides<https://a.org/deck.> and <https://b.org/x(1>.",
         {{"https://a.org/deck.", "https://a.org/deck."}, {"https://b.org/x(1", "https://b.org/x(1"}}},
        {"zoom.us/j/123 mail@example.com mailto:a@b.c", {}},
        {"nothing after https:// here", {}},
        {"https://münchen.de and https://a.org/x🎉 — https://b.org/ü", {{"https://a.org/x", "https://a.org/x"}}},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(find(c.text), c.links) << c.text;
    }
}

TEST(LinkDetector, EndsALinkAtTextOfAnotherScript) {
    const std::vector<DetectCase> cases = {
        {"会議 https://zoom.us/j/123会議の詳細", {{"https://zoom.us/j/123", "https://zoom.us/j/123"}}},
        {"https://meet.google.com/abc-defg-hij（参加）",
         {{"https://meet.google.com/abc-defg-hij", "https://meet.google.com/abc-defg-hij"}}},
        {"Ссылка:https://example.com/aВстреча", {{"https://example.com/a", "https://example.com/a"}}},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(find(c.text), c.links) << c.text;
    }
}

TEST(LinkDetector, TakesAStrayPercentAsAnEscapedOne) {
    const std::vector<DetectCase> cases = {
        {"Sale: https://shop.example/?off=50% today",
         {{"https://shop.example/?off=50%", "https://shop.example/?off=50%25"}}},
        {"https://a.org/%zz%41", {{"https://a.org/%zz%41", "https://a.org/%25zz%41"}}},
        {"https://a.org/x%4", {{"https://a.org/x%4", "https://a.org/x%254"}}},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(find(c.text), c.links) << c.text;
    }
}

TEST(LinkDetector, OffsetsCountBytesAfterMultiByteCharacters) {
    const std::string text = "🎉 Präsentation 会議 https://meet.google.com/abc-defg-hij";
    const auto links = detectLinks(text);
    ASSERT_EQ(links.size(), 1U);
    EXPECT_EQ(links[0].offset, text.find("https://"));
    EXPECT_EQ(links[0].offset + links[0].length, text.size());
    EXPECT_EQ(links[0].url.absoluteString(), "https://meet.google.com/abc-defg-hij");
}

} // namespace
} // namespace vantor
