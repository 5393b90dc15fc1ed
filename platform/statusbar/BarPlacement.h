#pragma once

#include <optional>

#include <QRect>

namespace vantor::statusbar {

// Where the bar window goes on a screen: at the top of the area the desktop leaves to windows
// (below the panels that reserve strips at the top, such as GNOME's top bar or a top
// xfce4-panel), across that area's width, `height` tall.
//
// `workArea` is the usable area as the window manager reports it; it counts the bar's own
// reservation too once the manager has seen it. `reserved` is the frame for which the bar
// holds a reservation now (none while it holds none): when the usable area starts right below
// that frame, the bar's own strip is what moves the area's top down, and the bar keeps its
// place instead of following its own reservation down the screen. A work area that is empty
// or off the screen counts as the whole screen.
QRect barFrame(const QRect& screen, const QRect& workArea, const std::optional<QRect>& reserved, int height);

} // namespace vantor::statusbar
