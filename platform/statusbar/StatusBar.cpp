#include "platform/statusbar/StatusBar.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace vantor::statusbar {

std::unique_ptr<StatusBar> makeStatusBar(StatusBarOptions options)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const bool trayWatcherPresent = bus.isConnected() && bus.interface() != nullptr &&
                                    bus.interface()->isServiceRegistered(QLatin1String(statusNotifierWatcherService));
    if (trayWatcherPresent) {
        return makeTrayStatusBar(std::move(options));
    }
    return makeBarWindowStatusBar(std::move(options));
}

} // namespace vantor::statusbar
