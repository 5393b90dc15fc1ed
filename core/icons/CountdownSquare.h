#pragma once

#include <string>

#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace vantor {

// The countdown's ink in a square of `side` pixels: the whole short text ("25m") as large as
// fits; where the unit would push the number below a little over half the side, the number
// with a smaller unit; where even that does not fit, the number alone ("25"): the label and
// tool tip still say the rest. Which of the three is decided at smallestTraySide for every
// size (a tray may scale a larger picture down).
QPainterPath countdownInk(int side, bool inProgress, const std::string& text);

// A next item's picture for trays that show only an icon: its short countdown in bold on a
// rounded square of the calendar's colour, in white or black, whichever reads better on it.
// An item in progress is the colour's outline around a lighter tint of it. `side` pixels
// square.
QImage drawCountdownSquare(int side, const QColor& color, bool inProgress, const std::string& text);

} // namespace vantor
