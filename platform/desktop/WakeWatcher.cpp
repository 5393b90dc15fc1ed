#include "platform/desktop/WakeWatcher.h"

#include <QDBusConnection>
#include <QScreen>
#include <QWindow>

namespace vantor {

WakeWatcher::WakeWatcher(const NotificationCenter& center, QDBusConnection bus, QObject* parent) :
      QObject(parent), center_(center) {
    listening_ = bus.isConnected() &&
                 bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
}

void WakeWatcher::prepareForSleep(bool sleeping) {
    if (!sleeping) center_.post(Notification{notifications::workspaceDidWake, nullptr});
}

void postScreenChanges(QWindow& window, const NotificationCenter& center) {
    QObject::connect(&window, &QWindow::screenChanged, &window, [&center, sender = &window](QScreen*) {
        center.post(Notification{notifications::windowDidChangeScreen, sender});
    });
}

} // namespace vantor
