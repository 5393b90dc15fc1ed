#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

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

// Where the items go: `automatic` in a tray while one is on the session bus and in the bar
// window while none is; always in a tray (`tray`: the items wait for one); always in the bar
// window (`bar`).
enum class StatusBarChoice { automatic, tray, bar };

// The choice a `status_bar` setting names: "tray", "bar", anything else automatic.
StatusBarChoice statusBarChoice(std::string_view setting);

struct StatusBarOptions {
    // The name panels show for the application's items.
    QString applicationName = QStringLiteral("vantor-calendar");
    // The stored position of an item by autosave name; the bar window puts the item with the
    // highest position furthest left. Read whenever an item is added or shown.
    std::function<int(const QString& autosaveName)> position;
    StatusBarChoice choice = StatusBarChoice::automatic;
    // How long a tray may be gone (a panel restarting) before the items move to the bar window.
    std::chrono::milliseconds trayGrace = std::chrono::seconds(3);
};

// The service that a desktop panel's tray registers to show StatusNotifierItems.
inline constexpr auto statusNotifierWatcherService = "org.kde.StatusNotifierWatcher";

// The status bar for this session as the options choose. Automatic: StatusNotifierItems while
// a tray watcher is on the session bus, else the bar window along the top of the primary
// screen; the items move to the bar window when the watcher has been gone for the grace
// time, and back into the tray when a watcher comes. Chosen here only.
std::unique_ptr<StatusBar> makeStatusBar(StatusBarOptions options = {});

std::unique_ptr<StatusBar> makeTrayStatusBar(StatusBarOptions options);
std::unique_ptr<StatusBar> makeBarWindowStatusBar(StatusBarOptions options);

} // namespace vantor::statusbar
