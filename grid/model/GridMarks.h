#pragma once

#include <optional>

#include "core/dates/DateInterval.h"
#include "core/values/TimePoint.h"
#include "grid/model/EventList.h"
#include "grid/model/GridCells.h"
#include "grid/model/GridEvents.h"
#include "platform/rx/Observable.h"

namespace vantor::grid {

// The marked cells, and whether their items are those of their own grid: until a new
// month's query has answered, its days are marked with the items at hand (those of the
// month before, which share some days), and the items of the other days are not yet known.
struct MarkedCells {
    Cells cells;
    bool itemsKnown = false;

    friend bool operator==(const MarkedCells&, const MarkedCells&) = default;
};

// The 42 cells with today and their items marked, then the selected day: passed on only
// when they change, the latest replayed. The items are subscribed to first, so that a new
// month's query starts before its days are marked again with the items at hand.
rx::Observable<MarkedCells> selectedGridCells(const rx::Observable<std::optional<GridItems>>& filteredEvents,
                                              const rx::Observable<Cells>& cells,
                                              const rx::Observable<TimePoint>& today,
                                              const rx::Observable<TimePoint>& selectedDate);

// The cells with the hovered day marked; the hover is dropped whenever the shown month
// changes. Passed on only when they change, the latest replayed.
rx::Observable<MarkedCells> hoveredGridCells(const rx::Observable<MarkedCells>& selectedCells,
                                             const rx::Observable<DateInterval>& shownMonth,
                                             const rx::Observable<std::optional<TimePoint>>& hoveredDate);

// The cells alone, passed on only when they change, the latest replayed.
rx::Observable<Cells> shownCells(const rx::Observable<MarkedCells>& cells);

// The focused day with its items, once the items of its grid are known (so that a month
// change leaves the list as it is until the new month's items are in); passed on only when
// it changes, the latest replayed.
rx::Observable<FocusedDateEvents> focusedDates(const rx::Observable<MarkedCells>& cells);

} // namespace vantor::grid
