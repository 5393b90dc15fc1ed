#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/statusbar/StatusItem.h"

namespace vantor::statusbar {

// Makes status items. Each item stays on the bar until it is destroyed.
class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual std::unique_ptr<StatusItem> makeItem(const QString& autosaveName) = 0;
    // "tray" or "bar window": which back end this is, for diagnostics and tests.
    virtual QString kind() const = 0;
};

struct StatusBarOptions {
    // The name panels show for the application's items.
    QString applicationName = QStringLiteral("vantor-calendar");
    // The stored position of an item by autosave name; the bar window puts the item with the
    // highest position furthest left. Read whenever an item is added or shown.
    std::function<int(const QString& autosaveName)> position;
};

// The service that a desktop panel's tray registers to show StatusNotifierItems.
inline constexpr auto statusNotifierWatcherService = "org.kde.StatusNotifierWatcher";

// The status bar for this session: StatusNotifierItems when a tray watcher is on the
// session bus, else the bar window along the top of the primary screen. Chosen here only.
std::unique_ptr<StatusBar> makeStatusBar(StatusBarOptions options = {});

std::unique_ptr<StatusBar> makeTrayStatusBar(StatusBarOptions options);
std::unique_ptr<StatusBar> makeBarWindowStatusBar(StatusBarOptions options);

} // namespace vantor::statusbar
