#pragma once

#include <QRect>
#include <QSize>

namespace vantor::controls {

// Where a popover of the size goes for the anchor: centred below it, then moved the least
// that keeps it inside the available area (its left and top edges win when it is larger).
QRect popoverFrame(const QRect& anchor, QSize size, const QRect& available);

} // namespace vantor::controls
