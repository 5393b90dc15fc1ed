#include "core/services/AutoLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/services/DesktopExec.h"
#include "core/services/KeyFile.h"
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
    const rx::Disposable subscription = launcher.isEnabledObservable().subscribe([&](bool value) { seen.push_back(value); });
    subscription.dispose();
    launcher.setEnabled(false);
    EXPECT_EQ(seen, std::vector<bool>{true});
}

} // namespace
} // namespace vantor
