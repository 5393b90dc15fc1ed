#include "platform/statusbar/BarPlacement.h"

namespace vantor::statusbar {

QRect barFrame(const QRect& screen, const QRect& workArea, const std::optional<QRect>& reserved, int height) {
    QRect area = workArea.intersected(screen);
    if (area.isEmpty()) {
        area = screen;
    }
    int top = area.top();
    if (reserved && reserved->bottom() + 1 == area.top() && screen.contains(reserved->topLeft())) {
        // Our own strip ends where the usable area begins: the others reserve no more than the
        // strip's top.
        top = reserved->top();
    }
    return QRect(area.left(), top, area.width(), height);
}

} // namespace vantor::statusbar
