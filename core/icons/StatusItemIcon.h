#pragma once

#include <QRectF>

#include "core/dates/DateProviding.h"
#include "core/values/StatusItemIconStyle.h"

class QPainter;

namespace vantor {

// Draws the menu-bar calendar icon of a style into the painter, within `rect` (origin top
// left, y downwards): the calendar sheet with its header band and a grid of dots, the sheet
// with today's day number, or today's weekday above the day number. Everything is drawn in
// one colour, so only the covered area counts. The texts are those of the date provider's
// current date, calendar, locale and time zone. Always true.
bool drawStatusItemIcon(QPainter& painter, StatusItemIconStyle style, const DateProviding& dateProvider,
                        const QRectF& rect, double cornerRadius, double lineWidth, double headerHeight);

} // namespace vantor
