#pragma once

#include <string>

#include <QFont>
#include <QPainterPath>
#include <QRectF>

namespace vantor {

// The outline of `text` in the application's font at `weight`, placed in `box`: its ink as
// tall as the box (no taller than `maxHeight` when that is given), squeezed sideways down to
// `narrowest` of its natural width before it gets any lower, and centred in the box. Empty
// for an empty text or box. The outline's bounding rectangle is the text's ink.
QPainterPath fittedText(const std::string& text, QFont::Weight weight, const QRectF& box, double narrowest = 1.0,
                        double maxHeight = 0);

// The same for an outline made at any size (its bounding rectangle is taken as its ink).
QPainterPath fittedPath(const QPainterPath& natural, const QRectF& box, double narrowest = 1.0, double maxHeight = 0);

// The outline of `text` at `pixelSize` in the application's font at `weight`, its baseline at
// y = 0.
QPainterPath textOutline(const std::string& text, QFont::Weight weight, double pixelSize = 100);

// The height the text's ink would have in `box` with fittedText, without making the outline
// twice.
double fittedTextHeight(const std::string& text, QFont::Weight weight, const QRectF& box, double narrowest = 1.0);

} // namespace vantor
