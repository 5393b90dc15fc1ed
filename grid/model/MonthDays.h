#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/dates/DateInterval.h"
#include "core/dates/DateProviding.h"
#include "core/settings/WeekDay.h"
#include "core/values/TimePoint.h"
#include "grid/model/GridCells.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

// The streams of the grid's days before any item or mark: the weekday headers, the shown
// month, its 42 days and their week numbers. Each replays its latest value.
namespace vantor::grid {

// The seven column headers, made again on each locale trigger.
rx::Observable<std::vector<WeekDay>> weekDayHeaders(const rx::Observable<std::vector<int>>& highlightedWeekdays,
                                                    const rx::Observable<rx::Unit>& localeTrigger,
                                                    std::shared_ptr<const DateProviding> dateProvider);

// The month of the selected day, passed on only when it changes.
rx::Observable<DateInterval> shownMonth(const rx::Observable<TimePoint>& selectedDate,
                                        std::shared_ptr<const DateProviding> dateProvider);

// The 42 unmarked days of the month, again on each locale trigger since the first weekday
// may change with it.
rx::Observable<Cells> monthCells(const rx::Observable<DateInterval>& month,
                                 const rx::Observable<rx::Unit>& localeTrigger,
                                 std::shared_ptr<const DateProviding> dateProvider);

// One week number per row, none while they are not shown.
rx::Observable<std::optional<std::vector<int>>> weekNumberRows(const rx::Observable<bool>& showWeekNumbers,
                                                               const rx::Observable<Cells>& cells);

} // namespace vantor::grid
