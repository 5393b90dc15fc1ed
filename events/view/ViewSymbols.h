#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace vantor::eventviews {

// The symbol filled with the colour. Rows and the details popover show a handful of symbols
// in a handful of colours, so each is tinted once and shared (the images are implicitly
// shared). Main thread only.
const QImage& tintedSymbol(const QImage& image, const QColor& color);

// The tinted symbol at `side` points, drawn at twice the resolution; made once per symbol,
// colour and side.
QPixmap symbol(const QImage& image, const QColor& color, int side);

// The image of a row's or the details' link button: "link" for any link, "video" for a
// meeting, filled and in the accent colour while the meeting is under way.
const QImage& linkButtonImage(bool isMeeting, bool inProgress);

} // namespace vantor::eventviews
