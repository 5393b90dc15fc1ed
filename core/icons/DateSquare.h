#pragma once

#include <string>

#include <QImage>

namespace vantor {

// How a square picture of the main status item frames today's day number: on the calendar
// sheet, below the abbreviated weekday, alone, or knocked out of a filled rounded square.
enum class DateSquareFrame { sheet, weekday, plain, knockedOut };

// Today's day number (`day`, "15"), framed, drawn as large as the frame allows into a square
// of `side` pixels, as a template image (alpha only: the panel's text colour paints it).
// `weekday` is read by the weekday frame only. A `giftBadge` that is not null is drawn in the
// top right corner, on a cleared ground, and the date moves left of it.
QImage drawDateSquare(int side, DateSquareFrame frame, const std::string& day, const std::string& weekday,
                      const QImage& giftBadge = {});

} // namespace vantor
