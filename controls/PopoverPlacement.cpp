#include "controls/PopoverPlacement.h"

#include <algorithm>

namespace vantor::controls {
namespace {

QRect keptInside(QRect frame, const QRect& available) {
    const int maxLeft = available.right() + 1 - frame.width();
    const int maxTop = available.bottom() + 1 - frame.height();
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), maxLeft)));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), maxTop)));
    return frame;
}

} // namespace

QRect popoverFrame(const QRect& anchor, QSize size, const QRect& available) {
    QRect frame(QPoint(0, 0), size);
    frame.moveTopLeft(QPoint(anchor.left() + (anchor.width() - size.width()) / 2, anchor.bottom() + 1));
    return keptInside(frame, available);
}

QRect popoverFrameBeside(const QRect& anchor, QSize size, const QRect& available) {
    const int roomLeft = anchor.left() - available.left();
    const int roomRight = available.right() - anchor.right();
    const bool left = size.width() <= roomLeft || (size.width() > roomRight && roomLeft >= roomRight);
    QRect frame(QPoint(0, 0), size);
    frame.moveTopLeft(QPoint(left ? anchor.left() - size.width() : anchor.right() + 1,
                             anchor.top() + (anchor.height() - size.height()) / 2));
    return keptInside(frame, available);
}

QRect panelCornerAnchor(const QRect& screen, const QRect& available) {
    const bool atBottom = available.bottom() < screen.bottom();
    const bool atTop = available.top() > screen.top();
    const bool atLeft = available.left() > screen.left() && !atTop && !atBottom;
    const int x = atLeft ? available.left() : available.right();
    const int y = atBottom ? available.bottom() : available.top() - 1;
    return {QPoint(x, y), QSize(1, 1)};
}

} // namespace vantor::controls
