#pragma once

#include <string>

#include <QImage>
#include <QPainterPath>
#include <QRectF>

namespace vantor {

// How a square picture of the main status item frames today's day number: on the calendar
// sheet, below the abbreviated weekday, alone, or knocked out of a filled rounded square.
enum class DateSquareFrame { sheet, weekday, plain, knockedOut };

// The smallest square a tray shows. Some trays (xfce4-panel's) take the largest picture
// offered and scale it down to their icon size: what a picture keeps is therefore decided at
// this size for every size, so that each reads when scaled down to it.
inline constexpr int smallestTraySide = 16;

// What a date square shows at one size, and where. The day number comes first: the sheet's
// band, then the weekday, are dropped before the digits would be lower than
// minimumDigitHeight at smallestTraySide; the present always has its corner, clear of the
// texts. Paths are the ink of their texts.
struct DateSquareLayout {
    bool header = false;  // the sheet's red band
    QRectF headerBand;    // empty without the band
    QPainterPath digits;  // the day number
    QPainterPath weekday; // empty when the frame has none or it was dropped
    QRectF badge;         // the present on a birthday, else empty
};

// The lowest the day number's ink may be in a square of `side` pixels while anything else is
// still shown: a little over half the side (9 pixels at 16).
double minimumDigitHeight(int side);
// The lowest the weekday's capitals may be before the weekday is dropped (4 pixels at 16).
double minimumLetterHeight(int side);

DateSquareLayout layoutDateSquare(int side, DateSquareFrame frame, const std::string& day, const std::string& weekday,
                                  bool birthday);

// Today's day number (`day`, "15"), framed, as large as the frame allows, in a square of
// `side` pixels, in colour with its own contrast (tray pictures are never recoloured and the
// panel may be light or dark): dark digits on a white paper for the sheet, weekday and plain
// frames, light digits on a dark tile for the knocked-out one. `weekday` is read by the
// weekday frame only. On a `birthday` a present sits in the top right corner, clear of the
// texts.
QImage drawDateSquare(int side, DateSquareFrame frame, const std::string& day, const std::string& weekday,
                      bool birthday = false);

} // namespace vantor
