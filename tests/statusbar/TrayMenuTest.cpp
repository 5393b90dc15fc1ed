// The menu a tray shows for an item: GNOME Shell's tray shows it on a single left click, so
// there it is headed by the item's label, which does what a left click does; other trays show
// the item's own menu as it is.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>

#include "platform/statusbar/DBusMenuTypes.h"
#include "platform/statusbar/StatusNotifierItem.h"
#include "tests/update/PrivateBus.h"

namespace vantor::statusbar {
namespace {

// This process, under another name while the test runs: the tray's kind is told from the name
// of the process that owns the watcher.
class ProcessName {
public:
    explicit ProcessName(const char* name) {
        prctl(PR_GET_NAME, saved_);
        prctl(PR_SET_NAME, name);
    }
    ~ProcessName() { prctl(PR_SET_NAME, saved_); }
    ProcessName(const ProcessName&) = delete;
    ProcessName& operator=(const ProcessName&) = delete;

private:
    char saved_[17] = {};
};

void ensureApplication() {
    static int argc = 1;
    static char name[] = "statusbar_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        static QApplication* const application = new QApplication(argc, argv); // ends with the process
        (void)application;
    }
}

// The session bus of the items, one for the whole program: the bus library reads the session
// bus's address once.
tests::PrivateBus& sessionBus() {
    static tests::PrivateBus* const bus = [] {
        auto* made = new tests::PrivateBus(); // ends with the process, after the items
        qputenv("DBUS_SESSION_BUS_ADDRESS", made->address().toUtf8());
        return made;
    }();
    return *bus;
}

void turnEventLoop() {
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
    }
}

struct HostCase {
    const char* name;
    const char* watcherProcess;
    const char* firstEntry;
    bool firstEntryClicks;
};

void PrintTo(const HostCase& c, std::ostream* out) { *out << c.name; }

class TrayMenuTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(TrayMenuTest, TheMenuOfTheTrayThatOpensItOnALeftClickStartsWithTheItemsLabel) {
    const HostCase& c = GetParam();
    ensureApplication();
    tests::PrivateBus& bus = sessionBus();
    QDBusConnection watcher = bus.connect(QStringLiteral("watcher"));
    std::unique_ptr<ProcessName> name = std::make_unique<ProcessName>(c.watcherProcess);
    ASSERT_TRUE(watcher.registerService(QLatin1String(statusNotifierWatcherService)));

    QMenu menu;
    menu.addAction(QStringLiteral("Preferences"));
    StatusNotifierItem item(QStringLiteral("main_status_item"), QStringLiteral("vantor-calendar"));
    QSignalSpy leftClicks(&item, &StatusItem::leftClicked);
    item.setText(QStringLiteral("Tue 15 Dec"));
    item.setMenu(&menu);
    item.setVisible(true);
    turnEventLoop();
    name.reset();

    registerDBusMenuTypes();
    QDBusConnection tray = bus.connect(QStringLiteral("tray"));
    QDBusMessage getLayout =
        QDBusMessage::createMethodCall(item.serviceName(), QStringLiteral("/MenuBar"),
                                       QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    getLayout << 0 << -1 << QStringList{QStringLiteral("label")};
    const QDBusMessage reply = tray.call(getLayout, QDBus::BlockWithGui);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 2);
    const auto layout = qdbus_cast<DBusMenuLayoutItem>(reply.arguments().at(1).value<QDBusArgument>());
    ASSERT_FALSE(layout.children.isEmpty());
    const DBusMenuLayoutItem& first = layout.children.front();
    EXPECT_EQ(first.properties.value(QStringLiteral("label")).toString().toStdString(), c.firstEntry);

    QDBusMessage event =
        QDBusMessage::createMethodCall(item.serviceName(), QStringLiteral("/MenuBar"),
                                       QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
    event << first.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    tray.call(event, QDBus::BlockWithGui);
    turnEventLoop();
    EXPECT_EQ(leftClicks.size(), c.firstEntryClicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Trays, TrayMenuTest,
                         ::testing::Values(HostCase{"gnomeShell", "gnome-shell", "Tue 15 Dec", true},
                                           HostCase{"xfce4Panel", "xfce4-panel", "Preferences", false}),
                         [](const ::testing::TestParamInfo<HostCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor::statusbar
