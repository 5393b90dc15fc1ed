#pragma once

#include <string>

#include <QString>

#include "platform/statusbar/StatusBar.h"

namespace vantor::statusbar {

// Where the items go at start, and the one console line that tells the user why when it is
// not a tray they have (empty when there is nothing to tell).
struct StatusBarPlan {
    StatusBarChoice backEnd = StatusBarChoice::automatic;
    std::string notice;
};

// The plan for the user's `status_bar` setting, whether a tray is on the session bus now, and
// whether the window manager places the bar window (barWindowPlaceable). Where it does not,
// the items wait for a tray instead, whatever the setting says.
StatusBarPlan planStatusBar(StatusBarChoice setting, bool trayPresent, bool barWindowPlaceable);

// Whether the window manager puts the bar window where it asks and keeps other windows out of
// its strip. Sway (its IPC socket in `swaySocket`, the SWAYSOCK variable) and the other wlroots
// compositors (their X11 window manager names itself "wlroots wm") do neither: they float the
// window mid-screen and let it take the focus.
bool barWindowPlaceable(const QString& swaySocket, const QString& windowManagerName);

// The same for this session: SWAYSOCK, and the name that the X11 window manager gives itself
// (_NET_SUPPORTING_WM_CHECK). Needs the application object.
bool barWindowPlaceableHere();

} // namespace vantor::statusbar
