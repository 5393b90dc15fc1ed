#include "platform/desktop/WakeWatcher.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>

#include <vector>

#include "tests/desktop/TwoScreenApplication.h"

namespace vantor {
namespace {

// Counts the wake notifications.
struct WakeCount {
    explicit WakeCount(const NotificationCenter& center) :
          subscription(center.notifications(notifications::workspaceDidWake).subscribe([this](const Notification&) {
              ++count;
          })) {}
    ~WakeCount() { subscription.dispose(); }
    int count = 0;
    rx::Disposable subscription;
};

// A private bus standing in for the system bus, for as long as the object lives.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000)) {
            address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        }
    }
    ~PrivateBus() {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished();
    }
    const QString& address() const { return address_; }
    QDBusConnection connect(const QString& name) {
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    std::vector<QString> names_;
};

TEST(WakeWatcher, PostsOnceTheMachineHasWokenNotBeforeItSleeps) {
    testing::twoScreenApplication();
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    NotificationCenter center;
    const WakeCount wakes(center);
    const WakeWatcher watcher(center, bus.connect("system"));
    ASSERT_TRUE(watcher.isListening());

    QDBusConnection logind = bus.connect("logind");
    ASSERT_TRUE(logind.isConnected());
    ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
    for (const bool sleeping : {true, false}) {
        QDBusMessage signal =
            QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
        signal << sleeping;
        ASSERT_TRUE(logind.send(signal));
    }
    const QDeadlineTimer deadline(20000);
    while (wakes.count == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(wakes.count, 1);
}

TEST(WakeWatcher, WithoutASystemBusItQuietlyListensToNothing) {
    testing::twoScreenApplication();
    NotificationCenter center;
    const WakeCount wakes(center);
    const QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/vantor-no-bus", "none");
    ::testing::internal::CaptureStderr();
    const WakeWatcher watcher(center, none);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(watcher.isListening());
    EXPECT_EQ(wakes.count, 0);
    QDBusConnection::disconnectFromBus("none");
}

} // namespace
} // namespace vantor
