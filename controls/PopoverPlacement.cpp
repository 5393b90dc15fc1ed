#include "controls/PopoverPlacement.h"

#include <algorithm>

namespace vantor::controls {

QRect popoverFrame(const QRect& anchor, QSize size, const QRect& available)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveTopLeft(QPoint(anchor.left() + (anchor.width() - size.width()) / 2, anchor.bottom() + 1));
    const int maxLeft = available.right() + 1 - size.width();
    const int maxTop = available.bottom() + 1 - size.height();
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), maxLeft)));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), maxTop)));
    return frame;
}

} // namespace vantor::controls
