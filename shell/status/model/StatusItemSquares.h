#pragma once

#include <array>
#include <vector>

#include <QImage>
#include <QList>

#include "core/dates/DateProviding.h"
#include "core/icons/DateSquare.h"
#include "core/values/StatusItemIconStyle.h"
#include "shell/status/model/TemplateImage.h"

namespace vantor {

// The sides, in pixels, at which square pictures are offered to trays that square icons.
inline constexpr std::array<int, 4> traySquareSides{16, 22, 32, 48};

// How the main item's square picture frames today's day number: knocked out of a filled
// square when the background is on; alone when the icon is off; below the weekday for the
// weekday style; on the sheet for the calendar and date styles (the calendar style's dots
// give way to the date, which a tray that shows no text needs above all).
DateSquareFrame dateSquareFrame(bool showIcon, StatusItemIconStyle style, bool background);

// The main item's square pictures at traySquareSides, today's date of the provider, with the
// present on a birthday; in colour, with their own contrast.
QList<QImage> dateSquares(DateSquareFrame frame, bool birthday, const DateProviding& dateProvider);

// The main item's icons (the gift, the calendar icon) side by side, knocked out of the
// background when it is on, for a tray that shows them beside its own label: at `scale` device
// pixels per logical pixel, in light ink inside a dark edge (the tray neither recolours it nor
// says its panel's colour). None when there are no icons.
QImage trayIconPicture(const std::vector<TemplateImage>& images, bool background, double scale);

} // namespace vantor
