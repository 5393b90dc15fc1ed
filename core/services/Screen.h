#pragma once

#include <QRectF>

namespace vantor {

// A screen as the desktop sees it: the area that panels leave free (which bounds the
// popover), and whether a camera housing cuts into its top edge. No Linux screen has one.
struct Screen {
    QRectF visibleFrame;
    bool hasNotch = false;

    friend bool operator==(const Screen&, const Screen&) = default;
};

} // namespace vantor
