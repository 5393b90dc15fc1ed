#include "grid/model/GridMarks.h"

#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor::grid {

rx::Observable<MarkedCells> selectedGridCells(const rx::Observable<std::optional<GridItems>>& filteredEvents,
                                              const rx::Observable<Cells>& cells,
                                              const rx::Observable<TimePoint>& today,
                                              const rx::Observable<TimePoint>& selectedDate) {
    const auto markedDays =
        rx::combineLatest(filteredEvents, cells, today,
                          [](const std::optional<GridItems>& items, const Cells& days, TimePoint now) {
                              const std::optional<EventList> list =
                                  items ? std::optional<EventList>(items->items) : std::nullopt;
                              const bool known = items && !days.empty() && items->gridStart == days.front().date;
                              return MarkedCells{markTodayAndEvents(days, list, now), known};
                          }) |
        rx::shareReplay();
    return rx::combineLatest(markedDays, selectedDate,
                             [](const MarkedCells& marked, TimePoint selected) {
                                 return MarkedCells{markSelected(marked.cells, selected), marked.itemsKnown};
                             }) |
           rx::distinctUntilChanged() | rx::shareReplay();
}

rx::Observable<MarkedCells> hoveredGridCells(const rx::Observable<MarkedCells>& selectedCells,
                                             const rx::Observable<DateInterval>& shownMonth,
                                             const rx::Observable<std::optional<TimePoint>>& hoveredDate) {
    const auto hover =
        rx::merge(shownMonth | rx::map([](const DateInterval&) { return std::optional<TimePoint>(); }), hoveredDate);
    return rx::combineLatest(selectedCells, hover,
                             [](const MarkedCells& marked, const std::optional<TimePoint>& hovered) {
                                 return MarkedCells{markHovered(marked.cells, hovered), marked.itemsKnown};
                             }) |
           rx::distinctUntilChanged() | rx::shareReplay();
}

rx::Observable<Cells> shownCells(const rx::Observable<MarkedCells>& cells) {
    return cells | rx::map([](const MarkedCells& marked) { return marked.cells; }) | rx::distinctUntilChanged() |
           rx::shareReplay();
}

rx::Observable<FocusedDateEvents> focusedDates(const rx::Observable<MarkedCells>& cells) {
    return cells | rx::filter([](const MarkedCells& marked) { return marked.itemsKnown; }) |
           rx::compactMap([](const MarkedCells& marked) { return focusedDateEvents(marked.cells); }) |
           rx::distinctUntilChanged() | rx::shareReplay();
}

} // namespace vantor::grid
