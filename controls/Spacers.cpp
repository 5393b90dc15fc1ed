#include "controls/Spacers.h"

#include <cmath>

namespace vantor::controls {

namespace {
int points(double size) { return static_cast<int>(std::lround(std::max(0.0, size))); }
} // namespace

std::unique_ptr<QWidget> makeSpacer(Qt::Orientation axis, double size) {
    auto spacer = std::make_unique<QWidget>();
    if (axis == Qt::Horizontal) {
        spacer->setFixedWidth(points(size));
        spacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    } else {
        spacer->setFixedHeight(points(size));
        spacer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    return spacer;
}

std::unique_ptr<QWidget> makeFixedWidthSpacer(double width) { return makeSpacer(Qt::Horizontal, width); }

std::unique_ptr<QWidget> makeFixedHeightSpacer(double height) { return makeSpacer(Qt::Vertical, height); }

std::unique_ptr<QWidget> makeFlexibleSpacer() {
    auto spacer = std::make_unique<QWidget>();
    spacer->setFixedSize(0, 0);
    return spacer;
}

} // namespace vantor::controls
