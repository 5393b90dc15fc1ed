#include "platform/desktop/AutoLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/desktop/DesktopExec.h"
#include "platform/desktop/KeyFile.h"
#include "platform/rx/DisposeBag.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

ino_t inode(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class AutoLauncherTest : public ::testing::Test {
protected:
    test::TemporaryFolder root;
    std::filesystem::path entryPath = root.path() / "autostart" / "vantor-calendar.desktop";
    std::filesystem::path executable = "/opt/vantor calendar/bin/vantor-calendar";
};

TEST_F(AutoLauncherTest, WritesAndRemovesTheAutostartEntry) {
    AutoLauncher launcher(entryPath, executable);
    std::vector<bool> seen;
    rx::DisposeBag bag;
    launcher.isEnabledObservable().subscribe([&](bool value) { seen.push_back(value); }).disposedBy(bag);

    launcher.setEnabled(true);
    ASSERT_TRUE(std::filesystem::is_regular_file(entryPath));
    const KeyFile entry = KeyFile::read(entryPath);
    EXPECT_EQ(entry.value("Desktop Entry", "Type"), "Application");
    EXPECT_EQ(execArguments(entry.value("Desktop Entry", "Exec").value_or(""), {}),
              std::vector<std::string>{executable.string()});
    EXPECT_TRUE(launcher.isEnabled());

    launcher.setEnabled(false);
    EXPECT_FALSE(std::filesystem::exists(entryPath));
    EXPECT_FALSE(launcher.isEnabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(AutoLauncherTest, AssigningTheSameValueTwiceWritesOnce) {
    AutoLauncher launcher(entryPath, executable);
    std::vector<bool> seen;
    rx::DisposeBag bag;
    launcher.isEnabledObservable().subscribe([&](bool value) { seen.push_back(value); }).disposedBy(bag);
    launcher.setEnabled(true);
    const ino_t first = inode(entryPath);
    launcher.setEnabled(true);
    EXPECT_EQ(inode(entryPath), first);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
}

TEST_F(AutoLauncherTest, ReadsTheStateBackFromTheEntry) {
    AutoLauncher launcher(entryPath, executable);
    std::vector<bool> seen;
    rx::DisposeBag bag;
    launcher.isEnabledObservable().subscribe([&](bool value) { seen.push_back(value); }).disposedBy(bag);

    root.write("autostart/vantor-calendar.desktop", "[Desktop Entry]\nExec=x\nHidden=true\n");
    launcher.refresh();
    root.write("autostart/vantor-calendar.desktop", "[Desktop Entry]\nExec=x\n");
    launcher.refresh();
    root.write("autostart/vantor-calendar.desktop", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n");
    launcher.refresh();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));

    // Switching on an entry that the desktop switched off writes ours over it.
    launcher.setEnabled(true);
    EXPECT_TRUE(launcher.isEnabled());
}

TEST_F(AutoLauncherTest, AFailedWritePrintsOneLineAndKeepsTheState) {
    const auto blocker = root.write("autostart", "a file where the folder should be");
    AutoLauncher launcher(blocker / "vantor-calendar.desktop", executable);
    std::vector<bool> seen;
    rx::DisposeBag bag;
    launcher.isEnabledObservable().subscribe([&](bool value) { seen.push_back(value); }).disposedBy(bag);

    ::testing::internal::CaptureStderr();
    launcher.setEnabled(true);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("Launch at login could not be enabled"), std::string::npos) << printed;
    EXPECT_FALSE(launcher.isEnabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()), {}), 1);
}

TEST_F(AutoLauncherTest, ASubscriberGetsTheStateOfItsOwnMoment) {
    AutoLauncher launcher(entryPath, executable);
    launcher.setEnabled(true);
    std::vector<bool> seen;
    const rx::Disposable subscription =
        launcher.isEnabledObservable().subscribe([&](bool value) { seen.push_back(value); });
    subscription.dispose();
    launcher.setEnabled(false);
    EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST_F(AutoLauncherTest, TheEntryKeepsTheCalendarFolderTheProgramWasStartedWith) {
    // Every character the Exec rules quote or escape is in the folder's name.
    const std::filesystem::path folder = root.path() / "my \"cal\" $HOME `x` 100% \\ end";
    AutoLauncher launcher(entryPath, executable, folder);
    launcher.setEnabled(true);
    const KeyFile entry = KeyFile::read(entryPath);
    EXPECT_EQ(execArguments(entry.value("Desktop Entry", "Exec").value_or(""), {}),
              (std::vector<std::string>{"env", "VANTOR_CALENDAR_DIR=" + folder.string(), executable.string()}));
}

TEST_F(AutoLauncherTest, TheWrittenEntryStartsTheProgramOverThatFolder) {
    // The program the entry starts writes down the folder it was given.
    const std::filesystem::path program = root.write("bin dir/report folder", "");
    const std::filesystem::path report = root.path() / "report.txt";
    root.write("bin dir/report folder",
               "#!/bin/sh\nprintf '%s' \"$VANTOR_CALENDAR_DIR\" > '" + report.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::filesystem::path folder = root.path() / "calendars $x 50%";
    AutoLauncher launcher(entryPath, program, folder);
    launcher.setEnabled(true);

    const auto arguments = execArguments(KeyFile::read(entryPath).value("Desktop Entry", "Exec").value_or(""), {});
    ASSERT_TRUE(arguments);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : *arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::unsetenv("VANTOR_CALENDAR_DIR");
        ::execvp(argv.front(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream written(report);
    const std::string given((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(given, folder.string());
}

TEST(AutoLauncherCalendarFolder, IsTheStartingValueMadeAbsolute) {
    const std::filesystem::path here = std::filesystem::current_path();
    struct Case {
        const char* name;
        std::optional<std::string> variable;
        std::optional<std::filesystem::path> kept;
    };
    const std::vector<Case> cases = {
        {"unset", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt},
        {"absolute", "/srv/calendars", std::filesystem::path("/srv/calendars")},
        {"relative", "cals/../calendars", here / "calendars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutoLauncher::calendarFolderToKeep(c.variable), c.kept);
    }
}

TEST_F(AutoLauncherTest, WithoutACalendarFolderTheEntryStartsTheProgramAlone) {
    AutoLauncher launcher(entryPath, executable, std::nullopt);
    EXPECT_EQ(launcher.command(), std::vector<std::string>{executable.string()});
}

} // namespace
} // namespace vantor
