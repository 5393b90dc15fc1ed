#include "controls/CursorButton.h"

namespace vantor::controls {

CursorButton::CursorButton(std::optional<QCursor> cursor, QWidget* parent) :
      QAbstractButton(parent), cursor_(std::move(cursor)) {
    if (cursor_) {
        setCursor(*cursor_);
    }
    setAttribute(Qt::WA_Hover);
}

void CursorButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (!hovered_) {
        hovered_ = true;
        update();
        emit hoverChanged(true);
    }
}

void CursorButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (hovered_) {
        hovered_ = false;
        update();
        emit hoverChanged(false);
    }
}

} // namespace vantor::controls
