#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace vantor::test {

// A window's image over blue and orange stripes, as a desktop shows it through a
// see-through window: what the renders of the popovers' transparency levels are drawn on.
inline QImage overAStripedBackdrop(const QImage& shown) {
    QImage backdrop(shown.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&backdrop);
    for (int x = 0; x < backdrop.width(); x += 24) {
        painter.fillRect(QRect(x, 0, 12, backdrop.height()), QColor(40, 90, 200));
        painter.fillRect(QRect(x + 12, 0, 12, backdrop.height()), QColor(240, 160, 40));
    }
    painter.drawImage(0, 0, shown);
    painter.end();
    return backdrop;
}

} // namespace vantor::test
