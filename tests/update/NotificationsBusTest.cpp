// The desktop's notification service on a private bus, served by a fake notification server.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTemporaryDir>

#include "core/update/UpdateChecker.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/update/FreedesktopNotifications.h"
#include "tests/controls/QtApp.h"
#include "tests/update/LoopbackHttpsServer.h"
#include "tests/update/PrivateBus.h"
#include "tests/update/UpdateFakes.h"

namespace vantor::tests {

// org.freedesktop.Notifications as far as a client sees it: hands out ids from 7 on and
// records each notification's summary and actions.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationServer(QDBusConnection bus) : bus_(std::move(bus)) {
        bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
        if (!bus_.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            throw std::runtime_error("the fake notification server cannot take its name");
        }
    }

    // Gives the name up, as a server that quits does.
    ~FakeNotificationServer() override {
        bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    QStringList summaries;
    QStringList icons;
    QStringList actions;
    QVariantMap hints;
    quint32 lastId = 0;

    // Sends a signal of the interface from this server.
    void emitSignal(const QString& name, const QVariantList& arguments) const {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }

public slots:
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    quint32 Notify(const QString& /*application*/, quint32 /*replaces*/, const QString& icon, const QString& summary,
                   const QString& /*body*/, const QStringList& actionList, const QVariantMap& hintMap,
                   qint32 /*timeout*/) {
        summaries.push_back(summary);
        icons.push_back(icon);
        actions = actionList;
        hints = hintMap;
        return lastId = static_cast<quint32>(6 + summaries.size());
    }

private:
    QDBusConnection bus_;
};

namespace {

class NotificationsBusTest : public ::testing::Test {
protected:
    // Lets the bus deliver what is under way.
    static void settle() {
        int turns = 0;
        processEventsUntil([&turns] { return ++turns > 10; });
    }

    QApplication& application = qtApp();
    PrivateBus bus;
    FreedesktopNotifications notifications{QStringLiteral("Vantor Calendar"), bus.connect(QStringLiteral("client"))};
};

TEST_F(NotificationsBusTest, WithoutAServerThereIsNoAuthorisation) {
    std::optional<bool> granted;
    notifications.requestAuthorization([&](bool answer) { granted = answer; });
    ASSERT_TRUE(processEventsUntil([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
}

TEST_F(NotificationsBusTest, OnlyTheDefaultActionOnOurOwnNotificationsIsAnswered) {
    FakeNotificationServer server(bus.connect(QStringLiteral("server")));
    std::optional<bool> granted;
    notifications.requestAuthorization([&](bool answer) { granted = answer; });
    ASSERT_TRUE(processEventsUntil([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);

    int clicks = 0;
    notifications.setResponseHandler([&] { ++clicks; });
    std::optional<std::optional<std::string>> added;
    notifications.add("New version available: v9.1", [&](std::optional<std::string> error) { added = error; });
    ASSERT_TRUE(processEventsUntil([&] { return added.has_value(); }));
    EXPECT_FALSE(*added);
    EXPECT_EQ(server.summaries, QStringList{QStringLiteral("New version available: v9.1")});
    EXPECT_EQ(server.icons, QStringList{QStringLiteral("x-office-calendar")}) << "the application's icon";
    EXPECT_EQ(server.actions.value(0), QStringLiteral("default"));
    const quint32 ours = server.lastId;
    EXPECT_TRUE(notifications.shownIds().contains(ours));

    struct Case {
        const char* name;
        quint32 id;
        const char* action;
    };
    for (const Case& c : {Case{"another client's notification", ours + 100, "default"},
                          Case{"another action of ours", ours, "snooze"}}) {
        SCOPED_TRACE(c.name);
        server.emitSignal(QStringLiteral("ActionInvoked"), {c.id, QString::fromLatin1(c.action)});
        settle();
        EXPECT_EQ(clicks, 0);
    }
    server.emitSignal(QStringLiteral("ActionInvoked"), {ours, QStringLiteral("default")});
    ASSERT_TRUE(processEventsUntil([&] { return clicks == 1; }));

    // Once closed, the id may be the server's for someone else's notification.
    server.emitSignal(QStringLiteral("NotificationClosed"), {ours, quint32(2)});
    server.emitSignal(QStringLiteral("ActionInvoked"), {ours, QStringLiteral("default")});
    settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(notifications.shownIds().contains(ours));
}

TEST_F(NotificationsBusTest, ASignalFromAnotherSenderThanTheServerIsIgnored) {
    FakeNotificationServer server(bus.connect(QStringLiteral("server")));
    int clicks = 0;
    notifications.setResponseHandler([&] { ++clicks; });
    bool added = false;
    notifications.add("New version available: v9.1", [&](const std::optional<std::string>&) { added = true; });
    ASSERT_TRUE(processEventsUntil([&] { return added; }));

    QDBusMessage forged =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                   QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    forged.setArguments({server.lastId, QStringLiteral("default")});
    bus.connect(QStringLiteral("stranger")).send(forged);
    settle();
    EXPECT_EQ(clicks, 0);
}

TEST_F(NotificationsBusTest, IdsOfAServerThatQuitAreNoLongerOurs) {
    int clicks = 0;
    notifications.setResponseHandler([&] { ++clicks; });
    const auto addOne = [this] {
        bool added = false;
        notifications.add("New version available: v9.1", [&](const std::optional<std::string>&) { added = true; });
        return processEventsUntil([&] { return added; });
    };
    quint32 ours = 0;
    {
        FakeNotificationServer first(bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(addOne());
        ours = first.lastId;
        ASSERT_TRUE(notifications.shownIds().contains(ours));
    }
    FakeNotificationServer second(bus.connect(QStringLiteral("restarted server")));
    EXPECT_TRUE(processEventsUntil([&] { return notifications.shownIds().empty(); }))
        << "the ids of the server that quit are forgotten";

    // The new server hands out the same id to another program's notification.
    second.emitSignal(QStringLiteral("ActionInvoked"), {ours, QStringLiteral("default")});
    settle();
    EXPECT_EQ(clicks, 0);

    ASSERT_TRUE(addOne());
    ASSERT_EQ(second.lastId, ours);
    second.emitSignal(QStringLiteral("ActionInvoked"), {ours, QStringLiteral("default")});
    EXPECT_TRUE(processEventsUntil([&] { return clicks == 1; })) << "its own notifications are ours again";
}

TEST_F(NotificationsBusTest, AClickOnTheNoticeOpensTheReleasePageThroughTheWorkspace) {
    FakeNotificationServer server(bus.connect(QStringLiteral("server")));
    QTemporaryDir folder;
    SettingsStore settings(folder.filePath(QStringLiteral("settings.json")).toStdString());
    settings.set(updateSetting::serviceAddress, "https://updates.example.org/latest"); // answered by the fake
    struct Answer final : UpdateFetching {
        void fetch(const std::string&, std::function<void(FetchResult)> done) override {
            done(std::string(R"({"name": "v9.1"})"));
        }
    };
    auto workspace = std::make_shared<RecordingWorkspace>();
    // The checker shares the notifications object, which the fixture owns.
    const std::shared_ptr<UserNotifying> shared(std::shared_ptr<void>(), &notifications);
    const auto checker = UpdateChecker::create("v9.0", settings, std::make_shared<Answer>(), shared, workspace,
                                               std::make_shared<rx::VirtualTimeScheduler>());
    checker->start();
    ASSERT_TRUE(processEventsUntil([&] { return settings.text(updateSetting::lastCheckedVersion).has_value(); }));
    EXPECT_EQ(server.summaries, QStringList{QStringLiteral("New version available: v9.1")});
    EXPECT_TRUE(workspace->opened.empty());

    server.emitSignal(QStringLiteral("ActionInvoked"), {server.lastId, QStringLiteral("default")});
    ASSERT_TRUE(processEventsUntil([&] { return !workspace->opened.empty(); }));
    EXPECT_EQ(workspace->opened, std::vector<std::string>{"https://quorvane.com/vantorcalendar/latest"});
}

} // namespace
} // namespace vantor::tests

#include "NotificationsBusTest.moc"
