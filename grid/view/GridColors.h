#pragma once

#include <QColor>
#include <QPalette>

#include "grid/model/CalendarCellViewModel.h"

namespace vantor::grid::view {

// The grid's colours in the widget's palette, so that a light or dark theme reaches them.
QColor labelColor(const QPalette& palette);          // the day numbers
QColor secondaryLabelColor(const QPalette& palette); // headers, week numbers, the selection
QColor tertiaryLabelColor(const QPalette& palette);  // the hover
QColor accentColor(const QPalette& palette);         // today
QColor borderColor(CellBorderColor border, const QPalette& palette);
QColor bandColor(); // gray at alpha 0.2

QColor toQColor(const Color& color);

} // namespace vantor::grid::view
