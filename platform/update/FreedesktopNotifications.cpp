#include "platform/update/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "core/text/LocalizedTexts.h"

namespace vantor {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");

// Calls `onReply` with the finished call once the answer (or an error) is there.
template <class OnReply>
void whenAnswered(QObject* context, const QDBusPendingCall& call, OnReply onReply) {
    auto* watcher = new QDBusPendingCallWatcher(call, context); // deleted below, or with the context
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
                         onReply(*finished);
                         finished->deleteLater();
                     });
}
} // namespace

FreedesktopNotifications::FreedesktopNotifications(QString applicationName, QDBusConnection bus) :
      applicationName_(std::move(applicationName)), bus_(std::move(bus)),
      serverWatcher_(service, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    connect(&serverWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { ours_.clear(); });
    bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(quint32, QString)));
    bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(quint32, quint32)));
}

FreedesktopNotifications::~FreedesktopNotifications() {
    bus_.disconnect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(quint32, QString)));
    bus_.disconnect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(quint32, quint32)));
}

void FreedesktopNotifications::requestAuthorization(std::function<void(bool granted)> done) {
    const auto call = bus_.asyncCall(
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation")));
    whenAnswered(this, call,
                 [done = std::move(done)](const QDBusPendingCallWatcher& answer) { done(!answer.isError()); });
}

void FreedesktopNotifications::add(const std::string& title,
                                   std::function<void(std::optional<std::string> error)> done) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    message << applicationName_ << quint32(0) << applicationIconName() << QString::fromStdString(title) << QString()
            << QStringList{defaultAction, QString::fromStdString(texts::eventActionOpen())} << hints << qint32(-1);
    whenAnswered(this, bus_.asyncCall(message), [this, done = std::move(done)](const QDBusPendingCallWatcher& answer) {
        const QDBusPendingReply<quint32> reply = answer;
        if (reply.isError()) {
            done(reply.error().message().toStdString());
            return;
        }
        ours_.insert(reply.value());
        done(std::nullopt);
    });
}

void FreedesktopNotifications::setResponseHandler(std::function<void()> handler) {
    responseHandler_ = std::move(handler);
}

void FreedesktopNotifications::onActionInvoked(quint32 id, const QString& actionKey) {
    if (actionKey != defaultAction || !ours_.contains(id)) {
        return;
    }
    if (responseHandler_) {
        responseHandler_();
    }
}

void FreedesktopNotifications::onNotificationClosed(quint32 id, quint32 /*reason*/) { ours_.erase(id); }

} // namespace vantor
