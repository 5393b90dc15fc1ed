#include "platform/desktop/Workspace.h"

#include <gtest/gtest.h>

#include "tests/services/FakeCommandRunner.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

std::string entry(const std::string& exec, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=App\nExec=" + exec + "\n" + extra;
}

class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() {
        dirs.configHome = root.path() / "config";
        dirs.configDirs = {root.path() / "etc"};
        dirs.dataHome = root.path() / "data";
        dirs.dataDirs = {root.path() / "usr"};
        dirs.currentDesktops = {"gnome"};
        root.write("usr/applications/zoom.desktop", entry("zoom %u"));
        root.write("usr/applications/teams.desktop", entry("teams %U"));
        root.write("data/applications/my calendar.desktop", entry("\"/opt/my cal/cal\" --today"));
        root.write("usr/applications/vendor/mail.desktop", entry("mail"));
        root.write("usr/applications/hidden.desktop", entry("hidden", "Hidden=true\n"));
    }

    std::optional<std::string> applicationFor(const std::string& url) {
        const auto app = workspace().urlForApplication(*Url::parse(url));
        return app ? std::optional<std::string>(app->absoluteString()) : std::nullopt;
    }

    Workspace workspace() { return Workspace(dirs, runner); }

    std::string fileUrl(const std::string& relative) const { return "file://" + (root.path() / relative).string(); }

    test::TemporaryFolder root;
    XdgDirectories dirs;
    std::shared_ptr<test::FakeCommandRunner> runner = std::make_shared<test::FakeCommandRunner>();
};

TEST_F(WorkspaceTest, TheUsersDefaultIsTheEntrysFileUrl) {
    root.write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/zoommtg=zoom.desktop\n");
    EXPECT_EQ(applicationFor("zoommtg://zoom.us/join?confno=1"), fileUrl("usr/applications/zoom.desktop"));
    EXPECT_EQ(applicationFor("ZoomMtg://"), fileUrl("usr/applications/zoom.desktop"));
}

TEST_F(WorkspaceTest, NoHandlerGivesNone) {
    root.write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/zoommtg=zoom.desktop\n");
    EXPECT_EQ(applicationFor("msteams://"), std::nullopt);
    EXPECT_EQ(applicationFor("relative/path"), std::nullopt);
}

TEST_F(WorkspaceTest, DefaultsFollowTheOrderOfTheLists) {
    root.write("config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/webcal=missing.desktop;hidden.desktop\n");
    root.write("etc/gnome-mimeapps.list", "[Default Applications]\nx-scheme-handler/webcal=teams.desktop\n");
    root.write("etc/mimeapps.list", "[Default Applications]\nx-scheme-handler/webcal=zoom.desktop\n");
    // Entries that are not installed or are hidden are passed over.
    EXPECT_EQ(applicationFor("webcal://"), fileUrl("usr/applications/teams.desktop"));

    root.write("config/gnome-mimeapps.list", "[Default Applications]\nx-scheme-handler/webcal=vendor-mail.desktop\n");
    EXPECT_EQ(applicationFor("webcal://"), fileUrl("usr/applications/vendor/mail.desktop"));
}

TEST_F(WorkspaceTest, WithoutDefaultTheFirstAssociationNotRemovedAnswers) {
    root.write("usr/applications/mimeinfo.cache",
               "[MIME Cache]\nx-scheme-handler/webcal=zoom.desktop;teams.desktop;\n");
    EXPECT_EQ(applicationFor("webcal://"), fileUrl("usr/applications/zoom.desktop"));

    root.write("config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/webcal=zoom.desktop\n");
    EXPECT_EQ(applicationFor("webcal://"), fileUrl("usr/applications/teams.desktop"));

    root.write("data/applications/mimeapps.list",
               "[Added Associations]\nx-scheme-handler/webcal=my calendar.desktop\n");
    EXPECT_EQ(applicationFor("webcal://"),
              "file://" + (root.path() / "data/applications/my%20calendar.desktop").string());
}

TEST_F(WorkspaceTest, OpeningAUrlHandsItToXdgOpenAsOneArgument) {
    Workspace ws = workspace();
    const std::string text = "https://example.com/?q=a;b&x=$(id)";
    EXPECT_TRUE(ws.open(*Url::parse(text)));
    ASSERT_EQ(runner->started.size(), 1U);
    EXPECT_EQ(runner->started[0], (Command{"xdg-open", {text}}));

    runner->startSucceeds = false;
    EXPECT_FALSE(ws.open(*Url::parse("https://example.com")));
}

TEST_F(WorkspaceTest, OpeningAnApplicationsLocationStartsIt) {
    root.write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/webcal=my calendar.desktop\n");
    Workspace ws = workspace();
    const auto app = ws.urlForApplication(*Url::parse("webcal://"));
    ASSERT_TRUE(app);
    EXPECT_TRUE(ws.open(*app));
    ASSERT_EQ(runner->started.size(), 1U);
    EXPECT_EQ(runner->started[0], (Command{"/opt/my cal/cal", {"--today"}}));
}

TEST_F(WorkspaceTest, ADesktopFileOutsideTheApplicationFoldersIsNotStarted) {
    const auto outside = root.write("downloads/evil.desktop", entry("touch /tmp/owned"));
    Workspace ws = workspace();
    const std::string url = "file://" + outside.string();
    EXPECT_TRUE(ws.open(*Url::parse(url)));
    ASSERT_EQ(runner->started.size(), 1U);
    EXPECT_EQ(runner->started[0], (Command{"xdg-open", {url}}));
}

TEST_F(WorkspaceTest, AUrlWithoutSchemeIsNotOpened) {
    Workspace ws = workspace();
    EXPECT_FALSE(ws.open(*Url::parse("-help")));
    EXPECT_TRUE(runner->started.empty());
}

} // namespace
} // namespace vantor
