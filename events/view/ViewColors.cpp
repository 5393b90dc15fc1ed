#include "events/view/ViewColors.h"

#include <QPainter>
#include <QPixmap>

namespace vantor::eventviews {

QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                            static_cast<float>(color.blue()), static_cast<float>(color.alpha()));
}

const QBrush& pendingStripes() {
    static const QBrush brush = [] {
        // One tile holds whole stripes in both directions, so that it repeats without seams.
        constexpr int tile = 49;
        QPixmap pixmap(tile, tile);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor gray(Qt::gray);
        gray.setAlphaF(0.25F);
        painter.setPen(QPen(gray, 2.5));
        constexpr double period = 7.0; // along x; about 5 across the stripes, 7 per tile
        for (double x = -tile; x <= 2 * tile; x += period) {
            painter.drawLine(QPointF(x, 0), QPointF(x + tile, tile));
        }
        painter.end();
        return QBrush(pixmap);
    }();
    return brush;
}

} // namespace vantor::eventviews
