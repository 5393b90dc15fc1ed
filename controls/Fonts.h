#pragma once

#include <QFont>

namespace vantor::controls {

// Every view sizes its text in logical pixels (a size of 12 is 12 pixels high at a scale of
// 1 and 24 at a scale of 2), never in Qt's points, which are 1/72 inch and draw 12 points
// 16 pixels high on a 96 dpi screen. Fractional sizes (a grid at scale 1.2) keep their
// fraction. The family, weight and style stay those of `font`.
QFont fontOfSize(QFont font, double pixels);

// The application's font at a size in logical pixels.
QFont systemFont(double pixels);

} // namespace vantor::controls
