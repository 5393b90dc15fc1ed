#include "core/icons/FittedText.h"

#include <algorithm>

#include <QGuiApplication>
#include <QTransform>

namespace vantor {
namespace {

struct Fit {
    double scaleX = 0;
    double scaleY = 0;
};

Fit fit(const QRectF& bounds, const QRectF& box, double narrowest, double maxHeight) {
    if (bounds.isEmpty() || box.isEmpty()) {
        return {};
    }
    double height = box.height();
    if (maxHeight > 0) {
        height = std::min(height, maxHeight);
    }
    // As tall as the box, if squeezing to `narrowest` lets the width fit; else lower.
    const double tall = height / bounds.height();
    const double squeeze = std::min(1.0, box.width() / (bounds.width() * tall));
    if (squeeze >= narrowest) {
        return {tall * squeeze, tall};
    }
    const double scale = box.width() / (bounds.width() * narrowest);
    return {scale * narrowest, scale};
}

} // namespace

QPainterPath textOutline(const std::string& text, QFont::Weight weight, double pixelSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setWeight(weight);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromStdString(text));
    return path;
}

QPainterPath fittedText(const std::string& text, QFont::Weight weight, const QRectF& box, double narrowest,
                        double maxHeight) {
    return fittedPath(textOutline(text, weight), box, narrowest, maxHeight);
}

QPainterPath fittedPath(const QPainterPath& path, const QRectF& box, double narrowest, double maxHeight) {
    const QRectF bounds = path.boundingRect();
    const Fit f = fit(bounds, box, narrowest, maxHeight);
    if (f.scaleY <= 0) {
        return {};
    }
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(f.scaleX, f.scaleY);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform.map(path);
}

double fittedTextHeight(const std::string& text, QFont::Weight weight, const QRectF& box, double narrowest) {
    const QRectF bounds = textOutline(text, weight).boundingRect();
    return bounds.height() * fit(bounds, box, narrowest, 0).scaleY;
}

} // namespace vantor
