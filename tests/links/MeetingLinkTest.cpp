#include "core/links/MeetingLink.h"

#include "core/links/VisibleNotes.h"

#include <gtest/gtest.h>

#include <set>

namespace vantor {
namespace {

class StubWorkspace final : public WorkspaceServiceProviding {
public:
    explicit StubWorkspace(std::set<std::string> schemes) : schemes_(std::move(schemes)) {}
    std::optional<Url> urlForApplication(const Url& url) const override {
        if (schemes_.contains(std::string(url.scheme()))) {
            return Url::parse("file:///usr/share/applications/app.desktop");
        }
        return std::nullopt;
    }
    bool open(const Url&) override { return false; }

private:
    std::set<std::string> schemes_;
};

struct LinkCase {
    std::string name;
    std::optional<std::string> location;
    std::optional<std::string> url;
    std::optional<std::string> notes;
    std::set<std::string> installed;
    std::optional<std::string> expectedUrl;
    bool expectedMeeting = false;
    EventType type = EventType::event(EventStatus::accepted);
};

EventModel eventFor(const LinkCase& c) {
    EventModel event;
    event.type = c.type;
    if (c.location) {
        event.location = Text(*c.location);
    }
    if (c.url) {
        event.url = Url::parse(*c.url);
    }
    if (c.notes) {
        event.notes = Text(*c.notes);
    }
    return event;
}

const std::set<std::string> noApps;
const std::set<std::string> allApps = {"zoommtg", "msteams"};

TEST(MeetingLink, FindsTheLinkOfAnItem) {
    const std::vector<LinkCase> cases = {
        {"birthday has none", {}, {}, "https://meet.google.com/abc", allApps, {}, false, EventType::birthday()},
        {"meet beats an earlier plain link",
         "https://example.com/room",
         {},
         "Join https://meet.google.com/abc-defg",
         noApps,
         "https://meet.google.com/abc-defg",
         true},
        {"zoom without the app stays a web link",
         {},
         "https://zoom.us/j/123?pwd=abc",
         {},
         noApps,
         "https://zoom.us/j/123?pwd=abc",
         true},
        {"zoom with the app opens in it",
         {},
         "https://zoom.us/j/123?pwd=abc",
         {},
         allApps,
         "zoommtg://zoom.us/join?confno=123&pwd=abc",
         true},
        {"regional zoom host", "https://us02web.Zoom.us/j/9", {}, {}, noApps, "https://us02web.Zoom.us/j/9", true},
        {"first of two zoom links",
         "https://zoom.us/j/111",
         {},
         "https://zoom.us/j/222",
         noApps,
         "https://zoom.us/j/111",
         true},
        {"host without scheme gives none", "zoom.us/j/123", {}, "see www.example.com", allApps, {}, false},
        {"emoji before the link",
         {},
         {},
         "📅🎉 Meeting: https://meet.google.com/xyz",
         noApps,
         "https://meet.google.com/xyz",
         true},
        {"teams rewrites every prefix",
         {},
         {},
         "https://teams.microsoft.com/l/meetup-join/19%3a1/0?c=https://x.org",
         allApps,
         "msteams://teams.microsoft.com/l/meetup-join/19%3a1/0?c=msteams://x.org",
         true},
        {"teams without the app",
         {},
         {},
         "https://teams.microsoft.com/l/meetup-join/19%3a1",
         noApps,
         "https://teams.microsoft.com/l/meetup-join/19%3a1",
         true},
        {"hangouts",
         "https://hangouts.google.com/call/abc",
         {},
         {},
         noApps,
         "https://hangouts.google.com/call/abc",
         true},
        {"plain link when no meeting", {}, "https://a.org/1", "https://b.org/2", allApps, "https://a.org/1", false},
        {"zoom host but no meeting path", "https://zoom.us/signin", {}, {}, allApps, "https://zoom.us/signin", false},
        {"nothing at all", "Room 4", {}, "bring snacks", allApps, {}, false},
        {"outlook's plain notes with the teams link in angle brackets",
         "Microsoft Teams Meeting",
         {},
         "Microsoft Teams meeting\nClick here to join the meeting<https://teams.microsoft.com/l/meetup-join/"
         "19%3ameeting_NzQ%40thread.v2/0?context=%7b%22Tid%22%3a%22a1%22%7d>\nLearn More<https://aka.ms/JoinTeams>",
         allApps,
         "msteams://teams.microsoft.com/l/meetup-join/19%3ameeting_NzQ%40thread.v2/"
         "0?context=%7b%22Tid%22%3a%22a1%22%7d",
         true},
        {"outlook's zoom invitation",
         {},
         {},
         "Hi there,\nJoin Zoom Meeting<https://us02web.zoom.us/j/85512345678?pwd=aBc> (a < b > c)",
         noApps,
         "https://us02web.zoom.us/j/85512345678?pwd=aBc",
         true},
    };
    for (const LinkCase& c : cases) {
        const StubWorkspace workspace(c.installed);
        const std::optional<EventLink> found = link(eventFor(c), workspace);
        ASSERT_EQ(found.has_value(), c.expectedUrl.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->url.absoluteString(), *c.expectedUrl) << c.name;
            EXPECT_EQ(found->isMeeting, c.expectedMeeting) << c.name;
        }
    }
}

// A meeting service's host inside another link's path, query, user info or as a prefix of
// another host does not make that link a meeting.
TEST(MeetingLink, OnlyTheLinksOwnHostMakesAMeeting) {
    const StubWorkspace workspace(allApps);
    for (const char* text :
         {"https://example.com/redirect?to=https://zoom.us/j/123", "https://example.com/zoom.us/j/123",
          "https://zoom.us.example.com/j/123", "https://zoom.us@example.com/j/123", "https://notzoom.us/j/123",
          "https://example.com/?u=meet.google.com/abc", "https://example.com/teams.microsoft.com/l/meetup-join/1"}) {
        const auto url = Url::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(meetingLink(*url, workspace), std::nullopt) << text;

        EventModel event;
        event.notes = Text(std::string("Agenda: ") + text);
        const auto found = link(event, workspace);
        ASSERT_TRUE(found) << text;
        EXPECT_FALSE(found->isMeeting) << text;
        EXPECT_EQ(found->url.absoluteString(), text);
    }
}

TEST(MeetingLink, AMeetingLaterInTheTextStillWinsOverAHostInAQuery) {
    const StubWorkspace workspace(noApps);
    EventModel event;
    event.location = Text("https://example.com/r?to=https://zoom.us/j/1");
    event.notes = Text("https://zoom.us/j/2");
    EXPECT_EQ(link(event, workspace), (EventLink{*Url::parse("https://zoom.us/j/2"), true}));
}

// The row's link button opens only a link that the notes show.
TEST(MeetingLink, OnlyWhatTheNotesShowGivesALink) {
    struct Case {
        const char* name;
        std::string notes;
        std::optional<std::string> expected;
    };
    const std::string cut(maximumNotesLength - 16, 'x'); // " https://b.org/2" ends at the cut
    const std::vector<Case> cases = {
        {"a tracking pixel", R"(<p>Agenda</p><img src="https://track.example/p.gif?u=1">)", {}},
        {"a pixel before a shown link", R"(<img src="https://track.example/p.gif"> Notes: https://b.org/2)",
         "https://b.org/2"},
        {"a link target", R"(<p><a href="https://teams.microsoft.com/l/meetup-join/19%3a1">Join</a></p>)",
         "https://teams.microsoft.com/l/meetup-join/19%3a1"},
        {"a link target whose scheme is not opened", R"x(<a href="javascript:go('https://zoom.us/j/1')">x</a>)x", {}},
        {"an attribute", R"(<span title="https://zoom.us/j/1">call</span>)", {}},
        {"an attribute holding a >", R"(<img alt=">" src="https://track.example/p.gif">)", {}},
        {"a comment", "<!-- https://zoom.us/j/1 --><p>call</p>", {}},
        {"style, script, title and head",
         "<html><head><title>https://a.org/t</title><style>p{background:url(https://a.org/s)}</style>"
         "<script>var u='https://a.org/j'</script></head><body><p>call</p></body></html>",
         {}},
        {"shown text in HTML, its entities read", "<p>See https://a.org/?x=1&amp;y=2 now</p>",
         "https://a.org/?x=1&y=2"},
        {"a tag that never ends hides the rest", R"(<p>call</p><img src="https://a.org/p.gif)", {}},
        {"plain notes before the cut", cut + " https://b.org/2", "https://b.org/2"},
        {"plain notes past the cut", cut + "                https://b.org/2", {}},
        {"a link cut in two keeps what is shown", cut + " https://b.org/2345", "https://b.org/2"},
        {"HTML notes past the cut", "<p>" + cut + R"(<a href="https://b.org/2">x</a></p>)", {}},
    };
    const StubWorkspace workspace(noApps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventModel event;
        event.notes = Text(c.notes);
        const auto found = link(event, workspace);
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << (found ? found->url.absoluteString() : "");
        if (found) {
            EXPECT_EQ(found->url.absoluteString(), *c.expected);
        }
    }
}

} // namespace
} // namespace vantor
