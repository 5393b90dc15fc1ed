#include "core/icons/GiftBadge.h"

#include <algorithm>

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include "core/icons/TrayColors.h"

namespace vantor {

void drawGiftBadge(QPainter& painter, const QRectF& place) {
    const double b = place.width();
    const double x = place.x();
    const double y = place.y();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double bowHeight = std::max(1.0, b * 0.28);
    const QRectF box(x, y + bowHeight, b, b - bowHeight);
    // A margin in the paper's colour keeps the box apart from the ground beneath.
    QPainterPath outline;
    outline.addRoundedRect(box.adjusted(-0.75, -0.75, 0.75, 0.75), b * 0.14, b * 0.14);
    painter.fillPath(outline, QColor::fromRgba(trayColors::paper));
    QPainterPath body;
    body.addRoundedRect(box, b * 0.1, b * 0.1);
    painter.fillPath(body, QColor::fromRgba(trayColors::giftBox));
    const QColor ribbon = QColor::fromRgba(trayColors::giftRibbon);
    const double band = std::max(1.0, b * 0.18);
    painter.fillRect(QRectF(x + (b - band) / 2, box.y(), band, box.height()), ribbon);
    if (b >= 9) {
        painter.fillRect(QRectF(x, box.y() + box.height() * 0.3, b, band), ribbon);
    }
    // The bow: two loops above the box, joined at the ribbon.
    QPainterPath bow;
    const double cx = x + b / 2;
    const double top = y;
    bow.moveTo(cx, box.y());
    bow.cubicTo(cx - b * 0.45, top - b * 0.05, cx - b * 0.3, top + bowHeight * 1.2, cx, box.y());
    bow.cubicTo(cx + b * 0.3, top + bowHeight * 1.2, cx + b * 0.45, top - b * 0.05, cx, box.y());
    painter.setPen(QPen(QColor::fromRgba(trayColors::paper), std::max(0.75, b * 0.06)));
    painter.setBrush(ribbon);
    painter.drawPath(bow);
    painter.restore();
}

} // namespace vantor
