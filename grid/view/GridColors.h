#pragma once

#include <QColor>

#include "grid/model/CalendarCellViewModel.h"

namespace vantor::grid::view {

// The grid's own colours; the rest come from the shared palette (controls/Palette.h), read at
// each paint so that a light or dark theme reaches them.
QColor borderColor(CellBorderColor border);
QColor bandColor(); // gray at alpha 0.2

QColor toQColor(const Color& color);

} // namespace vantor::grid::view
