#include "core/script/ApplicationLinkWorkspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/services/FakeCommandRunner.h"
#include "tests/support/CapturedLog.h"

namespace vantor {
namespace {

class DesktopWorkspace final : public WorkspaceServiceProviding {
public:
    std::optional<Url> urlForApplication(const Url& url) const override {
        asked.emplace_back(url.absoluteString());
        return handler;
    }
    bool open(const Url& url) override {
        opened.emplace_back(url.absoluteString());
        return true;
    }

    std::optional<Url> handler;
    mutable std::vector<std::string> asked;
    std::vector<std::string> opened;
};

const Url eventLink = *Url::parse("ical://ekevent/20261213T083000Z/work%2Fweekly.ics?method=show&options=more");
const Url reminderLink = *Url::parse("x-apple-reminderkit://remcdreminder/home%2Fbuy%20milk.ics");
const ApplicationItem weekly{"2026-12-13", "Sunday, December 13, 2026", "day", "work/weekly.ics"};
const ApplicationItem milk{"2026-12-14", "Monday, December 14, 2026", "day", "home/buy milk.ics"};
const std::string fallbackWarning = "⚠️ Open Calendar script failed! Falling back to workspace open.\n";

class ApplicationLinkWorkspaceTest : public ::testing::Test {
protected:
    ApplicationLinkWorkspaceTest() { desktop->handler = Url::parse("file:///usr/share/applications/cal.desktop"); }

    ApplicationLinkWorkspace makeWorkspace() {
        return ApplicationLinkWorkspace(
            desktop, [this] { return calendarCommand; }, [this] { return remindersCommand; }, runner,
            [this](std::function<void()> task) { tasks.push_back(std::move(task)); });
    }

    // Runs the queued tasks and gives the warnings they wrote, one line each.
    std::string runTasks() {
        const test::CapturedLog log;
        for (auto& task : std::exchange(tasks, {})) {
            task();
        }
        std::string written;
        for (const auto& line : log.warnings())
            written += line + '\n';
        return written;
    }

    std::shared_ptr<DesktopWorkspace> desktop = std::make_shared<DesktopWorkspace>();
    std::shared_ptr<test::FakeCommandRunner> runner = std::make_shared<test::FakeCommandRunner>();
    std::vector<std::string> calendarCommand;
    std::vector<std::string> remindersCommand;
    std::vector<std::function<void()>> tasks;
};

TEST_F(ApplicationLinkWorkspaceTest, EachApplicationsLinkGoesToItsCommandWithTheItemFilledIn) {
    calendarCommand = {"gnome-calendar", "--date", "{date}", "{date_text}", "--view={view}", "{id}", "{url}"};
    remindersCommand = {"todo", "show", "{id}"};
    auto workspace = makeWorkspace();

    EXPECT_TRUE(workspace.openItem(eventLink, weekly));
    EXPECT_TRUE(workspace.openItem(reminderLink, milk));
    EXPECT_TRUE(runner->ran.empty()); // nothing runs on the caller's thread
    EXPECT_EQ(runTasks(), "");

    EXPECT_EQ(runner->ran, (std::vector<Command>{{"gnome-calendar",
                                                  {"--date", "2026-12-13", "Sunday, December 13, 2026", "--view=day",
                                                   "work/weekly.ics", std::string(eventLink.absoluteString())}},
                                                 {"todo", {"show", "home/buy milk.ics"}}}));
    EXPECT_TRUE(desktop->opened.empty());
}

TEST_F(ApplicationLinkWorkspaceTest, AFilledInTextIsNotReadForPlaceholdersAgain) {
    calendarCommand = {"cal", "{id}{date}"};
    auto workspace = makeWorkspace();
    workspace.openItem(eventLink, ApplicationItem{"2026-12-13", "", "day", "{url} {view}"});
    runTasks();
    ASSERT_EQ(runner->ran.size(), 1U);
    EXPECT_EQ(runner->ran[0].arguments, (std::vector<std::string>{"{url} {view}2026-12-13"}));
}

TEST_F(ApplicationLinkWorkspaceTest, WithoutACommandTheWebcalApplicationOpensWithoutWarning) {
    auto workspace = makeWorkspace();
    workspace.openItem(reminderLink, milk);
    EXPECT_EQ(runTasks(), "");
    EXPECT_TRUE(runner->ran.empty());
    EXPECT_EQ(desktop->asked, (std::vector<std::string>{"webcal://"}));
    EXPECT_EQ(desktop->opened, (std::vector<std::string>{"file:///usr/share/applications/cal.desktop"}));
}

TEST_F(ApplicationLinkWorkspaceTest, AFailingCommandWarnsOnceAndFallsBackNeverToTheGenericOpener) {
    calendarCommand = {"missing-calendar", "{date}"};
    runner->result = CommandResult{true, 1, ""};
    auto workspace = makeWorkspace();
    workspace.openItem(eventLink, weekly);
    EXPECT_EQ(runTasks(), fallbackWarning);
    EXPECT_EQ(desktop->opened, (std::vector<std::string>{"file:///usr/share/applications/cal.desktop"}));

    desktop->handler.reset();
    desktop->opened.clear();
    workspace.openItem(eventLink, weekly);
    EXPECT_EQ(runTasks(), fallbackWarning);
    EXPECT_TRUE(desktop->opened.empty());
}

TEST_F(ApplicationLinkWorkspaceTest, APlainOpenOfAnApplicationLinkTakesTheIdentifierFromTheLink) {
    remindersCommand = {"todo", "{id}", "[{date}]"};
    auto workspace = makeWorkspace();
    workspace.open(reminderLink);
    runTasks();
    ASSERT_EQ(runner->ran.size(), 1U);
    EXPECT_EQ(runner->ran[0].arguments, (std::vector<std::string>{"home/buy milk.ics", "[]"}));
    EXPECT_TRUE(desktop->opened.empty());
}

TEST_F(ApplicationLinkWorkspaceTest, OtherLinksAreTheDesktopsAtOnce) {
    calendarCommand = {"cal"};
    auto workspace = makeWorkspace();
    EXPECT_TRUE(workspace.open(*Url::parse("https://example.com/")));
    EXPECT_TRUE(workspace.openItem(*Url::parse("webcal://example.com/feed.ics"), weekly));
    EXPECT_TRUE(tasks.empty());
    EXPECT_EQ(desktop->opened, (std::vector<std::string>{"https://example.com/", "webcal://example.com/feed.ics"}));
    EXPECT_TRUE(runner->ran.empty());
}

} // namespace
} // namespace vantor
