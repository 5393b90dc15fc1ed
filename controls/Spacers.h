#pragma once

#include <memory>

#include <QWidget>

namespace vantor::controls {

// Spacer widgets for box layouts. Each is an empty widget that is exactly the given size
// along one axis (or along both, for the flexible spacer) and takes any size along the
// other. Hand one to a layout with `layout.addWidget(spacer.release())`.
std::unique_ptr<QWidget> makeSpacer(Qt::Orientation axis, double size);
std::unique_ptr<QWidget> makeFixedWidthSpacer(double width);
std::unique_ptr<QWidget> makeFixedHeightSpacer(double height);
// Zero wide and zero high: at either end of a box layout it adds only the layout's spacing.
std::unique_ptr<QWidget> makeFlexibleSpacer();

} // namespace vantor::controls
