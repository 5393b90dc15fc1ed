#pragma once

#include <set>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include "core/update/UserNotifying.h"

namespace vantor {

// User notifications through the desktop's notification server, org.freedesktop.Notifications
// on the session bus. Authorised when the server answers GetServerInformation. A notification
// carries the application's icon and the "default" action, which most servers invoke when
// the user clicks it; the action has a label ("Open") for servers that show it as a button
// instead (xfce4-notifyd). Of the ActionInvoked signals, which every client receives, only
// those for ids that this object's own Notify calls returned reach the response handler.
// Those ids are the server's: when the name changes owner (the server quit or was replaced)
// they are forgotten, as the next server hands them out anew. Lives on a thread with an
// event loop.
class FreedesktopNotifications final : public QObject, public UserNotifying {
    Q_OBJECT

public:
    // The application's icon: a calendar, by its name in the desktop's icon theme.
    static QString applicationIconName() { return QStringLiteral("x-office-calendar"); }

    explicit FreedesktopNotifications(QString applicationName, QDBusConnection bus = QDBusConnection::sessionBus());
    ~FreedesktopNotifications() override;

    void requestAuthorization(std::function<void(bool granted)> done) override;
    void add(const std::string& title, std::function<void(std::optional<std::string> error)> done) override;
    void setResponseHandler(std::function<void()> handler) override;

    // The ids of our notifications that the server still shows.
    const std::set<quint32>& shownIds() const { return ours_; }

private slots:
    void onActionInvoked(quint32 id, const QString& actionKey);
    void onNotificationClosed(quint32 id, quint32 reason);

private:
    QString applicationName_;
    QDBusConnection bus_;
    QDBusServiceWatcher serverWatcher_;
    std::set<quint32> ours_;
    std::function<void()> responseHandler_;
};

} // namespace vantor
