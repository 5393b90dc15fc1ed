#include "grid/model/GridMarks.h"

#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor::grid {

rx::Observable<Cells> selectedGridCells(const rx::Observable<std::optional<EventList>>& filteredEvents,
                                        const rx::Observable<Cells>& cells, const rx::Observable<TimePoint>& today,
                                        const rx::Observable<TimePoint>& selectedDate) {
    const auto markedDays = rx::combineLatest(filteredEvents, cells, today,
                                              [](const std::optional<EventList>& items, const Cells& days,
                                                 TimePoint now) { return markTodayAndEvents(days, items, now); }) |
                            rx::shareReplay();
    return rx::combineLatest(markedDays, selectedDate, markSelected) | rx::distinctUntilChanged() | rx::shareReplay();
}

rx::Observable<Cells> hoveredGridCells(const rx::Observable<Cells>& selectedCells,
                                       const rx::Observable<DateInterval>& shownMonth,
                                       const rx::Observable<std::optional<TimePoint>>& hoveredDate) {
    const auto hover =
        rx::merge(shownMonth | rx::map([](const DateInterval&) { return std::optional<TimePoint>(); }), hoveredDate);
    return rx::combineLatest(selectedCells, hover, markHovered) | rx::distinctUntilChanged() | rx::shareReplay();
}

rx::Observable<FocusedDateEvents> focusedDates(const rx::Observable<Cells>& cells) {
    return cells | rx::compactMap(focusedDateEvents) | rx::distinctUntilChanged() | rx::shareReplay();
}

} // namespace vantor::grid
