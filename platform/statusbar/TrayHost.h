#pragma once

#include <QDBusConnection>
#include <QPoint>
#include <QRect>
#include <QString>

namespace vantor::statusbar {

// Whether the tray whose watcher runs in the process of this name shows an item's label beside
// its icon (GNOME Shell's AppIndicator extension, Cinnamon, Unity). Every other tray, and one
// that cannot be told, shows only an icon squared to the panel's icon size.
bool trayShowsLabels(const QString& watcherProcessName);

// Whether the tray whose watcher runs in the process of this name shows the item's menu on a
// single left click and asks the program to act (Activate) only on a double click: GNOME
// Shell's AppIndicator extension.
bool trayShowsMenuOnLeftClick(const QString& watcherProcessName);

// The name of the process that owns the tray watcher on the connection's bus; empty when
// there is no watcher or its process cannot be told.
QString trayWatcherProcessName(const QDBusConnection& connection);

// Whether a tray (a StatusNotifierWatcher) is on the session bus now.
bool trayOnSessionBus();

// A point that another process sent, moved into `area` (the screens); the area's top left
// when the area is empty. Any int pair is safe to pass.
QPoint clampedToArea(int x, int y, const QRect& area);

// The union of the screens' geometries; empty without screens.
QRect screensArea();

} // namespace vantor::statusbar
