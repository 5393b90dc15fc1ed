#include "platform/statusbar/TrayHost.h"

#include <algorithm>

#include <QDBusConnectionInterface>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include "platform/statusbar/StatusBar.h"

namespace vantor::statusbar {

bool trayShowsLabels(const QString& watcherProcessName) {
    // Process names as the kernel keeps them: at most 15 characters.
    static const QStringList labelHosts{QStringLiteral("gnome-shell"), QStringLiteral("cinnamon"),
                                        QStringLiteral("unity-panel-ser"), QStringLiteral("indicator-appli")};
    return labelHosts.contains(watcherProcessName.trimmed());
}

bool trayShowsMenuOnLeftClick(const QString& watcherProcessName) {
    return watcherProcessName.trimmed() == QStringLiteral("gnome-shell");
}

QString trayWatcherProcessName(const QDBusConnection& connection) {
    QDBusConnectionInterface* bus = connection.interface();
    if (!connection.isConnected() || bus == nullptr) {
        return {};
    }
    const auto owner = bus->serviceOwner(QLatin1String(statusNotifierWatcherService));
    if (!owner.isValid()) {
        return {};
    }
    const auto pid = bus->servicePid(owner.value());
    if (!pid.isValid() || pid.value() == 0) {
        return {};
    }
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid.value()));
    if (!comm.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLocal8Bit(comm.read(64)).trimmed();
}

bool trayOnSessionBus() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() != nullptr &&
           bus.interface()->isServiceRegistered(QLatin1String(statusNotifierWatcherService));
}

QPoint clampedToArea(int x, int y, const QRect& area) {
    if (area.isEmpty()) {
        return area.topLeft();
    }
    return QPoint(std::clamp(x, area.left(), area.right()), std::clamp(y, area.top(), area.bottom()));
}

QRect screensArea() {
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens()) {
        area |= screen->geometry();
    }
    return area;
}

} // namespace vantor::statusbar
