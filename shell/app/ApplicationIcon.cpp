#include "shell/app/ApplicationIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/update/FreedesktopNotifications.h"

namespace vantor::shell {

namespace {

constexpr int drawnSizes[] = {16, 22, 24, 32, 48, 64, 128};

} // namespace

QImage drawnApplicationIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    const QRectF page(unit * 1.5, unit * 2, unit * 13, unit * 12.5);
    QPainterPath sheet;
    sheet.addRoundedRect(page, unit * 1.5, unit * 1.5);
    painter.fillPath(sheet, QColor(0xfa, 0xfa, 0xfa));
    // The band across the top.
    painter.save();
    painter.setClipPath(sheet);
    painter.fillRect(QRectF(page.left(), page.top(), page.width(), unit * 3.5), QColor(0xd9, 0x3a, 0x3a));
    painter.restore();
    // Three rows of day marks.
    const QColor ink(0x3a, 0x3a, 0x3a);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            painter.fillRect(QRectF(page.left() + unit * (1.5 + column * 2.75), page.top() + unit * (5 + row * 2.5),
                                    unit * 1.5, unit * 1.5),
                             ink);
        }
    }
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), std::max(1.0, unit * 0.75)));
    painter.drawPath(sheet);
    return image;
}

QIcon applicationIcon() {
    QIcon drawn;
    for (const int size : drawnSizes) {
        drawn.addPixmap(QPixmap::fromImage(drawnApplicationIcon(size)));
    }
    // The icon the package installs into the hicolor theme, else the theme's calendar.
    return QIcon::fromTheme(QStringLiteral("vantor-calendar"),
                            QIcon::fromTheme(FreedesktopNotifications::applicationIconName(), drawn));
}

} // namespace vantor::shell
