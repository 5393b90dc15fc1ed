#pragma once

#include <QRect>
#include <QSize>

namespace vantor::controls {

// Where a popover of the size goes for the anchor: centred below it, then moved the least
// that keeps it inside the available area (its left and top edges win when it is larger).
QRect popoverFrame(const QRect& anchor, QSize size, const QRect& available);

// Where a popover of the size goes beside the anchor (a row of a list): left of it when it
// fits there, else right of it when it fits there, else on the side with more room; centred
// on the anchor's height. Then moved the least that keeps it inside the available area
// (its left and top edges win when it is larger).
QRect popoverFrameBeside(const QRect& anchor, QSize size, const QRect& available);

// An anchor for a status item whose place the panel has not told: a point at the corner of
// the screen where the panel is, told by the edge its strip takes from the available area
// (the bottom edge for a panel at the bottom, the left edge for one at the left), else the
// top right corner, where status items sit on most desktops.
QRect panelCornerAnchor(const QRect& screen, const QRect& available);

} // namespace vantor::controls
