#pragma once

#include <optional>

#include "core/dates/DateInterval.h"
#include "core/values/TimePoint.h"
#include "grid/model/EventList.h"
#include "grid/model/GridCells.h"
#include "platform/rx/Observable.h"

namespace vantor::grid {

// The 42 cells with today and their items marked, then the selected day: passed on only
// when they change, the latest replayed. The items are subscribed to first, so that a new
// month's query starts before its days are marked again with the items at hand.
rx::Observable<Cells> selectedGridCells(const rx::Observable<std::optional<EventList>>& filteredEvents,
                                        const rx::Observable<Cells>& cells, const rx::Observable<TimePoint>& today,
                                        const rx::Observable<TimePoint>& selectedDate);

// The cells with the hovered day marked; the hover is dropped whenever the shown month
// changes. Passed on only when they change, the latest replayed.
rx::Observable<Cells> hoveredGridCells(const rx::Observable<Cells>& selectedCells,
                                       const rx::Observable<DateInterval>& shownMonth,
                                       const rx::Observable<std::optional<TimePoint>>& hoveredDate);

// The focused day with its items, passed on only when it changes, the latest replayed.
rx::Observable<FocusedDateEvents> focusedDates(const rx::Observable<Cells>& cells);

} // namespace vantor::grid
