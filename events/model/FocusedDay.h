#pragma once

#include "grid/model/GridCells.h"

namespace vantor {

// The day the event list shows (the hovered day, else the selected one) with its items, as
// the month grid gives it; when it is today, the incomplete reminders of earlier days come
// first.
using FocusedDay = grid::FocusedDateEvents;

} // namespace vantor
