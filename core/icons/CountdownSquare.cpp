#include "core/icons/CountdownSquare.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace vantor {
namespace {

QPainterPath fittedText(const std::string& text, const QRectF& box) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(100);
    font.setWeight(QFont::Bold);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromStdString(text));
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty() || box.isEmpty()) {
        return {};
    }
    // No taller than a digit's share of the box, so short texts do not outgrow long ones.
    const double scale = std::min(box.height() / bounds.height(), box.width() / bounds.width());
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(scale, scale);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform.map(path);
}

double luminance(const QColor& color) {
    return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
}

} // namespace

QImage drawCountdownSquare(int side, const QColor& color, bool inProgress, const std::string& text) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    const QColor solid = QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), 1.0f);
    QColor ground = solid;
    if (inProgress) {
        ground = QColor::fromRgbF(0.55f * solid.redF() + 0.45f, 0.55f * solid.greenF() + 0.45f,
                                  0.55f * solid.blueF() + 0.45f, 1.0f);
    }
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, s, s).adjusted(0.5, 0.5, -0.5, -0.5), s * 0.18, s * 0.18);
    painter.fillPath(square, ground);
    if (inProgress) {
        painter.strokePath(square, QPen(solid, std::max(1.0, s / 10)));
    }
    const QColor ink = luminance(ground) > 0.55 ? Qt::black : Qt::white;
    const double inset = inProgress ? std::max(1.0, s / 10) + s * 0.04 : s * 0.08;
    const QRectF box(inset, s * 0.25, s - 2 * inset, s * 0.5);
    painter.fillPath(fittedText(text, box), ink);
    painter.end();
    return image;
}

} // namespace vantor
