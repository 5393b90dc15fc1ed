#include "core/icons/DateSquare.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace vantor {
namespace {

// The text's outline scaled to fit `box` (as tall as it may be, no wider), centred in it.
QPainterPath fittedText(const std::string& text, QFont::Weight weight, const QRectF& box) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(100);
    font.setWeight(weight);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromStdString(text));
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty() || box.isEmpty()) {
        return {};
    }
    const double scale = std::min(box.height() / bounds.height(), box.width() / bounds.width());
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform.map(path);
}

QPainterPath roundedSquare(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QImage drawDateSquare(int side, DateSquareFrame frame, const std::string& day, const std::string& weekday,
                      const QImage& giftBadge) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    const QRectF whole(0, 0, s, s);
    const bool gift = !giftBadge.isNull();
    const double badge = std::round(s * 0.5);
    // The date keeps clear of the badge's column where the frame leaves no room above it.
    const double dateRight = gift ? s - badge * 0.55 : s;
    const QColor ink = Qt::black;

    switch (frame) {
    case DateSquareFrame::sheet: {
        const double line = std::max(1.0, s / 14);
        const double header = std::round(s * 0.24);
        const QPainterPath sheet = roundedSquare(whole.adjusted(0.5, 0.5, -0.5, -0.5), s * 0.14);
        painter.setClipPath(sheet);
        painter.strokePath(sheet, QPen(ink, 2 * line));
        painter.fillRect(QRectF(0, 0, s, header), ink);
        painter.setClipping(false);
        const double inset = line + s * 0.05;
        const QRectF digits(inset, header + s * 0.08, dateRight - 2 * inset, s - header - line - s * 0.16);
        painter.fillPath(fittedText(day, QFont::Bold, digits), ink);
        break;
    }
    case DateSquareFrame::weekday: {
        const QRectF top(s * 0.04, s * 0.02, dateRight - s * 0.08, s * 0.32);
        painter.fillPath(fittedText(weekday, QFont::Bold, top), ink);
        const QRectF digits(s * 0.04, s * 0.42, s * 0.92, s * 0.54);
        painter.fillPath(fittedText(day, QFont::Bold, digits), ink);
        break;
    }
    case DateSquareFrame::plain: {
        const QRectF digits(s * 0.02, gift ? s * 0.3 : s * 0.12, dateRight - s * 0.04, gift ? s * 0.66 : s * 0.76);
        painter.fillPath(fittedText(day, QFont::Bold, digits), ink);
        break;
    }
    case DateSquareFrame::knockedOut: {
        painter.fillPath(roundedSquare(whole, s * 0.18), ink);
        const QRectF digits(s * 0.1, s * 0.2, dateRight - s * 0.2, s * 0.6);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(fittedText(day, QFont::Bold, digits), ink);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    }

    if (gift) {
        const QRectF place(s - badge, 0, badge, badge);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(roundedSquare(place.adjusted(-1, -1, 1, 1), 2), ink);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, giftBadge);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_Alpha8);
}

} // namespace vantor
