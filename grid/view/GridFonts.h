#pragma once

#include <QFont>
#include <QPaintDevice>

namespace vantor::grid::view {

// The font at a size in logical pixels (the grid's points), kept fractional: Qt's point is
// 1/72 inch, which at 96 dpi would draw a "12 point" number 16 pixels high.
inline QFont fontOfSize(QFont font, double pixels, const QPaintDevice& device) {
    font.setPointSizeF(pixels * 72.0 / device.logicalDpiY());
    return font;
}

} // namespace vantor::grid::view
