// The menu a tray shows for an item: GNOME Shell's tray shows it on a single left click, so
// there it is headed by the item's label, which does what a left click does; other trays show
// the item's own menu as it is.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>
#include <QThread>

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

// How often a tray hears each change signal of an item: each signal triggers an action, whose
// spy counts.
class ItemSignals {
public:
    ItemSignals(QDBusConnection tray, const QString& service) {
        for (const char* name : {"NewIcon", "NewTitle", "NewToolTip", "XAyatanaNewLabel"}) {
            auto& action = *actions_.emplace_back(std::make_unique<QAction>());
            spies_.emplace(name, std::make_unique<QSignalSpy>(&action, &QAction::triggered));
            tray.connect(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
                         QString::fromLatin1(name), &action, SLOT(trigger()));
        }
    }
    qsizetype count(const char* name) const { return spies_.at(name)->size(); }

private:
    std::vector<std::unique_ptr<QAction>> actions_;
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

TEST(StatusNotifierItemSignals, OnlyWhatThePanelWouldShowDifferentlyIsSignalled) {
    ensureApplication();
    tests::PrivateBus& bus = sessionBus();
    QDBusConnection tray = bus.connect(QStringLiteral("signals-tray"));
    StatusNotifierItem item(QStringLiteral("main_status_item"), QStringLiteral("vantor-calendar"));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    item.setImage(picture);
    item.setText(QStringLiteral("10:00:01"));
    item.setVisible(true);
    turnEventLoop();
    const ItemSignals heard(tray, item.serviceName());
    turnEventLoop();

    // A seconds format: a new text every second, the same picture drawn anew with it.
    for (int second = 2; second < 6; ++second) {
        QImage same(16, 16, QImage::Format_ARGB32);
        same.fill(Qt::red);
        item.setImage(same);
        item.setText(QStringLiteral("10:00:0%1").arg(second));
        item.setImage(same);
    }
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(heard.count("NewIcon"), 0) << "the picture never changed";
    EXPECT_EQ(heard.count("NewTitle"), 0) << "the title is the application's name";
    EXPECT_EQ(heard.count("XAyatanaNewLabel"), 4);
    EXPECT_EQ(heard.count("NewToolTip"), 4);

    QImage other(16, 16, QImage::Format_ARGB32);
    other.fill(Qt::blue);
    item.setImage(other);
    for (int turn = 0; turn < 20 && heard.count("NewIcon") == 0; ++turn) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(heard.count("NewIcon"), 1) << "a new picture is told";
}

INSTANTIATE_TEST_SUITE_P(Trays, TrayMenuTest,
                         ::testing::Values(HostCase{"gnomeShell", "gnome-shell", "Tue 15 Dec", true},
                                           HostCase{"xfce4Panel", "xfce4-panel", "Preferences", false}),
                         [](const ::testing::TestParamInfo<HostCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor::statusbar
