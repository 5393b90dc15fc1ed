// The new-version notice on a real desktop: xfce4-notifyd shows it, and a click on it opens
// the release page through the workspace.
#include <mutex>

#include <stdexcept>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/update/UpdateChecker.h"
#include "platform/desktop/Workspace.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/update/FreedesktopNotifications.h"
#include "tests/controls/QtApp.h"
#include "tests/desktopbench/DesktopBench.h"
#include "tests/update/LoopbackHttpsServer.h"

namespace vantor::tests {
namespace {

// Records the commands that the workspace starts instead of starting them.
class RecordingRunner final : public CommandRunning {
public:
    std::vector<Command> started() const {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    CommandResult run(const Command&) override { return {}; }
    bool launch(const Command& command) override { return startDetached(command); }
    bool startDetached(const Command& command) override {
        const std::lock_guard lock(mutex_);
        started_.push_back(command);
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Command> started_;
};

class NewVersionAnswer final : public UpdateFetching {
public:
    void fetch(const std::string&, std::function<void(FetchResult)> done) override {
        done(std::string(R"({"name": "v9.1"})"));
    }
};

class UpdateNoticeDesktopTest : public ::testing::Test {
protected:
    void TearDown() override {
        saveScreenshotOnFailure(bench);
        QDBusConnection::disconnectFromBus(QStringLiteral("update-notice-desktop"));
    }

    // The notification server's answer to GetServerInformation, once it is on the bus.
    bool notificationServerUp() const {
        return processEventsUntil([this] {
            return bench
                .busCall({QStringLiteral("--dest=org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"),
                          QStringLiteral("org.freedesktop.Notifications.GetServerInformation")})
                .contains(QStringLiteral("Xfce"));
        });
    }

    QApplication& application = qtApp();
    DesktopBench bench{DesktopBench::Options{.panel = false}};
};

TEST_F(UpdateNoticeDesktopTest, TheNoticeArrivesAndItsClickOpensTheReleasePage) {
    ASSERT_TRUE(notificationServerUp());
    const QDBusConnection bus =
        QDBusConnection::connectToBus(bench.busAddress(), QStringLiteral("update-notice-desktop"));
    ASSERT_TRUE(bus.isConnected());

    QTemporaryDir folder;
    SettingsStore settings(folder.filePath(QStringLiteral("settings.json")).toStdString());
    settings.set(updateSetting::serviceAddress, "https://updates.example.org/latest"); // answered by the fake
    const auto runner = std::make_shared<RecordingRunner>();
    const auto workspace = std::make_shared<Workspace>(XdgDirectories::fromEnvironment(), runner);
    const auto notifications = std::make_shared<FreedesktopNotifications>(QStringLiteral("Vantor Calendar"), bus);
    const auto checker = UpdateChecker::create("v9.0", settings, std::make_shared<NewVersionAnswer>(), notifications,
                                               workspace, std::make_shared<rx::VirtualTimeScheduler>());
    checker->start();
    // Stored only once the server has taken the notification.
    ASSERT_TRUE(processEventsUntil([&] { return settings.text(updateSetting::lastCheckedVersion) == "v9.1"; }));
    ASSERT_EQ(notifications->shownIds().size(), 1U);

    // The server shows it in a window of its own; a click on it is its default action.
    QString window;
    ASSERT_TRUE(processEventsUntil([&] {
        try {
            window = bench
                         .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                   QStringLiteral("xfce4-notifyd")})
                         .trimmed()
                         .section(QLatin1Char('\n'), 0, 0);
        } catch (const std::runtime_error&) {
            window.clear(); // xdotool fails while no such window is shown yet
        }
        return !window.isEmpty();
    }));
    bench.saveScreenshot(QStringLiteral(VANTOR_TEST_OUTPUT_DIR "/update-notice.png"));
    // xfce4-notifyd shows the default action as a button at the lower right and dismisses
    // the notice on a click elsewhere.
    const QString geometry = bench.xdotool({QStringLiteral("getwindowgeometry"), window});
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    ASSERT_TRUE(size.hasMatch()) << geometry.toStdString();
    const int x = size.captured(1).toInt() - 57;
    const int y = size.captured(2).toInt() - 31;
    bench.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                   QString::number(y), QStringLiteral("click"), QStringLiteral("1")});

    ASSERT_TRUE(processEventsUntil([&] { return !runner->started().empty(); }));
    EXPECT_EQ(runner->started(),
              (std::vector<Command>{Command{"xdg-open", {"https://quorvane.com/vantorcalendar/latest"}}}));
}

} // namespace
} // namespace vantor::tests

namespace {
[[maybe_unused]] const bool applicationEnds = vantor::tests::endApplicationAfterTheTests();
} // namespace
