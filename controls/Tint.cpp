#include "controls/Tint.h"

#include <QPainter>

namespace vantor::controls {

bool isTemplate(const QImage& image) { return image.format() == QImage::Format_Alpha8; }

QImage tinted(const QImage& image, const QColor& color) {
    if (image.isNull()) {
        return {};
    }
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(copy.rect(), color);
    painter.end();
    copy.setDevicePixelRatio(image.devicePixelRatio());
    return copy;
}

QImage templateOf(const QImage& image) {
    QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    alpha.setDevicePixelRatio(image.devicePixelRatio());
    return alpha;
}

} // namespace vantor::controls
