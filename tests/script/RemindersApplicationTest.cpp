#include "core/script/RemindersApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/services/FakeCommandRunner.h"
#include "tests/support/CapturedLog.h"

namespace vantor {
namespace {

const std::string setting = R"("reminders_app_command" in /home/ann/.config/vantor-calendar/settings.json)";

struct RemindersButton {
    explicit RemindersButton(std::vector<std::string> configured) :
          application([configured] { return configured; }, setting, runner,
                      [](const std::function<void()>& task) { task(); }) {}

    std::shared_ptr<test::FakeCommandRunner> runner = std::make_shared<test::FakeCommandRunner>();
    RemindersApplication application;
};

TEST(RemindersApplication, RunsTheRemindersCommandWithoutTheArgumentsThatNameAnItem) {
    struct Case {
        const char* name;
        std::vector<std::string> configured;
        Command expected;
    };
    const std::vector<Case> cases = {
        {"the program alone", {"gnome-todo"}, {"gnome-todo", {}}},
        {"an item's placeholders left out",
         {"todo-app", "--list", "{id}", "--show={url}", "--on", "{date}", "{date_text}", "{view}"},
         {"todo-app", {"--list", "--on"}}},
        {"other braces kept",
         {"flatpak", "run", "org.example.Todo", "{all}"},
         {"flatpak", {"run", "org.example.Todo", "{all}"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::CapturedLog log;
        RemindersButton button(c.configured);
        button.application.open();
        EXPECT_EQ(button.runner->ran, std::vector<Command>{c.expected});
        EXPECT_TRUE(log.console().empty());
        EXPECT_TRUE(log.warnings().empty());
    }
}

TEST(RemindersApplication, SaysInOneLineWhenNoCommandIsSetAndWhenItFails) {
    const test::CapturedLog log;
    RemindersButton unset({});
    unset.application.open();
    EXPECT_TRUE(unset.runner->ran.empty());
    ASSERT_EQ(log.console().size(), 1U);
    EXPECT_NE(log.console().front().find(setting), std::string::npos) << log.console().front();

    RemindersButton failing({"no-such-todo-program"});
    failing.runner->result = {false, -1, ""};
    failing.application.open();
    ASSERT_EQ(log.warnings().size(), 1U);
    EXPECT_NE(log.warnings().front().find("no-such-todo-program"), std::string::npos);
}

} // namespace
} // namespace vantor
