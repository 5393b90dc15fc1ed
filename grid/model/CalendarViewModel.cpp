#include "grid/model/CalendarViewModel.h"

#include <stdexcept>
#include <utility>

#include "grid/model/GridEvents.h"
#include "grid/model/GridMarks.h"
#include "grid/model/GridToday.h"
#include "grid/model/MonthDays.h"
#include "grid/model/MonthTitle.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

// Each stage of the pipeline is built in a file of its own (GridCells for the pure steps,
// MonthTitle, MonthDays, GridEvents, GridToday, GridMarks for their streams), so that no one
// file instantiates the whole pipeline's operators.
namespace vantor {

CalendarViewModel::CalendarViewModel(rx::Observable<std::string> searchText, rx::Observable<TimePoint> selectedDate,
                                     rx::Observable<std::optional<TimePoint>> hoveredDate,
                                     rx::Observable<std::vector<Text>> enabledCalendars,
                                     std::shared_ptr<const CalendarServiceProviding> calendarService,
                                     std::shared_ptr<const DateProviding> dateProvider,
                                     const CalendarSettings& settings, const NotificationCenter& notificationCenter) {
    if (!calendarService || !dateProvider) {
        throw std::invalid_argument("the month grid needs the calendar service and the date provider");
    }
    rememberedTimeZone_ = std::make_shared<TimeZone>(dateProvider->calendar().timeZone());

    // 1. A locale change, and one at the start.
    const rx::Observable<rx::Unit> localeTrigger =
        notificationCenter.notifications(notifications::currentLocaleDidChange) |
        rx::map([](const Notification&) { return rx::unit; }) | rx::startWith(rx::unit) | rx::shareReplay();

    // 2. and 3. The month title.
    title_ = grid::monthTitle(localeTrigger, selectedDate, dateProvider);

    // 4. The weekday headers.
    weekDays_ = grid::weekDayHeaders(settings.highlightedWeekdays(), localeTrigger, dateProvider);

    // 5. to 7. The shown month, its 42 days and their week numbers.
    const auto monthInterval = grid::shownMonth(selectedDate, dateProvider);
    const auto gridCells = grid::monthCells(monthInterval, localeTrigger, dateProvider);
    weekNumbers_ = grid::weekNumberRows(settings.showWeekNumbers(), gridCells);

    // 8. and 9. The store's items for the grid, then the declined filter and the search.
    const auto gridEvents = grid::gridEvents(gridCells, enabledCalendars, calendarService, dateProvider);
    const auto filteredEvents =
        grid::filteredGridEvents(gridEvents, settings.showDeclinedEvents(), searchText, dateProvider);

    // 10. Today, found again on each selection.
    const auto today = grid::gridToday(selectedDate, dateProvider, rememberedTimeZone_);

    // 11. to 15. Today, the items, the selection and the hover marked; the focused day.
    const auto selectedCells = grid::selectedGridCells(filteredEvents, gridCells, today, selectedDate);
    const auto hoveredCells = grid::hoveredGridCells(selectedCells, monthInterval, hoveredDate);
    cells_ = grid::shownCells(hoveredCells);
    focused_ = grid::focusedDates(hoveredCells);

    // 16. to 18. The sizes.
    calendarScaling_ = settings.calendarScaling();
    cellSize_ = calendarScaling_ | rx::map(grid::cellSizeForScaling) | rx::distinctUntilChanged() | rx::shareReplay();
    weekNumbersWidth_ = rx::combineLatest(weekNumbers_, cellSize_,
                                          [](const std::optional<std::vector<int>>& numbers, double cellSize) {
                                              return grid::weekNumbersWidthFor(numbers.has_value(), cellSize);
                                          }) |
                        rx::distinctUntilChanged() | rx::shareReplay();
}

} // namespace vantor
