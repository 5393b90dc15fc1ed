#pragma once

#include <QColor>
#include <QImage>

namespace vantor::controls {

// Whether the image is a template: alpha only, coloured at paint time.
bool isTemplate(const QImage& image);

// A copy of the image in one colour: the colour wherever the image has coverage, with the
// image's coverage as its alpha. The copy is no template; the image itself is unchanged.
QImage tinted(const QImage& image, const QColor& color);

// The template of an image: its alpha channel only.
QImage templateOf(const QImage& image);

} // namespace vantor::controls
