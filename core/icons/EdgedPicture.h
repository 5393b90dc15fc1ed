#pragma once

#include <QImage>

namespace vantor {

// A template picture (only its coverage counts) for a panel whose colour is unknown: its
// coverage in light ink inside a dark edge `edgeWidth` pixels wide, so that it reads on a dark
// panel as light ink does and on a light panel by its edge. Keeps the device pixel ratio.
QImage edgedPicture(const QImage& mask, int edgeWidth);

} // namespace vantor
