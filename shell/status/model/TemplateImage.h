#pragma once

#include <functional>

#include <QImage>
#include <QSizeF>

class QPainter;

namespace vantor {

// An image made of a size and a drawing routine, rasterised only when shown, at the scale of
// the screen that shows it. Sizes are in logical pixels (points); the routine draws into
// (0, 0, width, height) with y downwards and the painter's font resolution set so that a
// point is a logical pixel. As a template image only its coverage counts: the panel or bar
// colours it with its own text colour.
struct TemplateImage {
    QSizeF size;
    std::function<void(QPainter&)> draw;

    double width() const { return size.width(); }
    double height() const { return size.height(); }

    // The image at `scale` device pixels per logical pixel, premultiplied ARGB, drawn in
    // black on transparent; its device pixel ratio is `scale`.
    QImage render(double scale = 1.0) const;
};

// A blank image of the size whose painter resolves font sizes in points as logical pixels.
QImage makePointImage(QSizeF size, double scale);

} // namespace vantor
