#include "core/links/CalendarLinks.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantor {
namespace {

// Records what it was asked to open.
class RecordingWorkspace final : public WorkspaceServiceProviding {
public:
    std::optional<Url> urlForApplication(const Url&) const override { return std::nullopt; }
    bool open(const Url& url) override {
        opened.emplace_back(url.absoluteString());
        return true;
    }
    std::vector<std::string> opened;
};

struct OpenCase {
    const char* name;
    const char* link;
    bool opens;
};

TEST(OpenCalendarLink, OpensWebMailAndMeetingLinksAndNothingElse) {
    const std::vector<OpenCase> cases{
        {"web page", "https://example.com/agenda", true},
        {"plain web page", "http://example.com", true},
        {"scheme in capitals", "HTTPS://example.com", true},
        {"mail", "mailto:ann@example.com", true},
        {"zoom application", "zoommtg://zoom.us/join?confno=1", true},
        {"teams application", "msteams://teams.microsoft.com/l/meetup-join/x", true},
        {"local file", "file:///etc/passwd", false},
        {"installed desktop entry", "file:///usr/share/applications/org.gnome.Terminal.desktop", false},
        {"network share", "smb://server/share", false},
        {"ssh with an option", "ssh://-oProxyCommand=touch%20/tmp/x/", false},
        {"custom handler", "x-custom-handler://run", false},
        {"webcal subscription", "webcal://example.com/cal.ics", false},
        {"relative reference", "agenda.html", false},
    };
    for (const OpenCase& c : cases) {
        RecordingWorkspace workspace;
        const auto url = Url::parse(c.link);
        ASSERT_TRUE(url.has_value()) << c.name;
        EXPECT_EQ(isOpenableCalendarLink(*url), c.opens) << c.name;
        EXPECT_EQ(openCalendarLink(workspace, *url), c.opens) << c.name;
        EXPECT_EQ(workspace.opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{}) << c.name;
    }
}

TEST(OpenCalendarLink, AMailLinkLosesItsAttachments) {
    struct Case {
        const char* name;
        const char* link;
        const char* opened;
    };
    const std::vector<Case> cases{
        {"a file to attach", "mailto:ann@example.com?attach=/home/ann/.ssh/id_rsa", "mailto:ann@example.com"},
        {"attachments among other fields", "mailto:ann@example.com?subject=Hi&attachment=file:///etc/passwd&body=x",
         "mailto:ann@example.com?subject=Hi&body=x"},
        {"a name in capitals", "mailto:ann@example.com?ATTACH=/etc/passwd&cc=bob@example.com",
         "mailto:ann@example.com?cc=bob@example.com"},
        {"a name written with escapes", "mailto:ann@example.com?%61ttach=/etc/passwd", "mailto:ann@example.com"},
        {"no attachment", "mailto:ann@example.com?subject=attach", "mailto:ann@example.com?subject=attach"},
        {"a web link keeps its query", "https://example.com/?attach=1", "https://example.com/?attach=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorkspace workspace;
        const auto url = Url::parse(c.link);
        ASSERT_TRUE(url.has_value());
        EXPECT_TRUE(openCalendarLink(workspace, *url));
        EXPECT_EQ(workspace.opened, std::vector<std::string>{c.opened});
    }
}

} // namespace
} // namespace vantor
