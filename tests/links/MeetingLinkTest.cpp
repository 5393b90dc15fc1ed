#include "core/links/MeetingLink.h"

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
        {"meet beats an earlier plain link", "https://example.com/room", {}, "Join https://meet.google.com/abc-defg",
         noApps, "https://meet.google.com/abc-defg", true},
        {"zoom without the app stays a web link", {}, "https://zoom.us/j/123?pwd=abc", {}, noApps,
         "https://zoom.us/j/123?pwd=abc", true},
        {"zoom with the app opens in it", {}, "https://zoom.us/j/123?pwd=abc", {}, allApps,
         "zoommtg://zoom.us/join?confno=123&pwd=abc", true},
        {"regional zoom host", "https://us02web.Zoom.us/j/9", {}, {}, noApps, "https://us02web.Zoom.us/j/9", true},
        {"first of two zoom links", "https://zoom.us/j/111", {}, "https://zoom.us/j/222", noApps,
         "https://zoom.us/j/111", true},
        {"host without scheme gives none", "zoom.us/j/123", {}, "see www.example.com", allApps, {}, false},
        {"emoji before the link", {}, {}, "📅🎉 Meeting: https://meet.google.com/xyz", noApps,
         "https://meet.google.com/xyz", true},
        {"teams rewrites every prefix", {}, {}, "https://teams.microsoft.com/l/meetup-join/19%3a1/0?c=https://x.org",
         allApps, "msteams://teams.microsoft.com/l/meetup-join/19%3a1/0?c=msteams://x.org", true},
        {"teams without the app", {}, {}, "https://teams.microsoft.com/l/meetup-join/19%3a1", noApps,
         "https://teams.microsoft.com/l/meetup-join/19%3a1", true},
        {"hangouts", "https://hangouts.google.com/call/abc", {}, {}, noApps, "https://hangouts.google.com/call/abc", true},
        {"plain link when no meeting", {}, "https://a.org/1", "https://b.org/2", allApps, "https://a.org/1", false},
        {"zoom host but no meeting path", "https://zoom.us/signin", {}, {}, allApps, "https://zoom.us/signin", false},
        {"nothing at all", "Room 4", {}, "bring snacks", allApps, {}, false},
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
    for (const char* text : {"https://example.com/redirect?to=https://zoom.us/j/123",
                             "https://example.com/zoom.us/j/123", "https://zoom.us.example.com/j/123",
                             "https://zoom.us@example.com/j/123", "https://notzoom.us/j/123",
                             "https://example.com/?u=meet.google.com/abc",
                             "https://example.com/teams.microsoft.com/l/meetup-join/1"}) {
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

} // namespace
} // namespace vantor
