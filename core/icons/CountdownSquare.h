#pragma once

#include <string>

#include <QColor>
#include <QImage>

namespace vantor {

// A next item's picture for trays that show only an icon: its short countdown ("25m") in
// bold, as large as fits, on a rounded square of the calendar's colour, in white or black,
// whichever reads better on it. An item in progress is the colour's outline around a lighter
// tint of it. `side` pixels square.
QImage drawCountdownSquare(int side, const QColor& color, bool inProgress, const std::string& text);

} // namespace vantor
