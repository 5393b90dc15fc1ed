#include "shell/status/model/TemplateImage.h"

#include <cmath>

#include <QPainter>

namespace vantor {
namespace {

// 72 dots per inch: a font's point is one logical pixel, as in the menu bar's own units. The
// painter's own scale to device pixels comes from the device pixel ratio.
constexpr double pointsPerMeter = 72.0 / 0.0254;

} // namespace

QImage makePointImage(QSizeF size, double scale) {
    const int w = std::max(0, static_cast<int>(std::ceil(size.width() * scale - 1e-9)));
    const int h = std::max(0, static_cast<int>(std::ceil(size.height() * scale - 1e-9)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(static_cast<int>(std::lround(pointsPerMeter)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(pointsPerMeter)));
    image.setDevicePixelRatio(scale);
    return image;
}

QImage TemplateImage::render(double scale) const {
    QImage image = makePointImage(size, scale);
    if (draw && !image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        draw(painter);
    }
    return image;
}

} // namespace vantor
