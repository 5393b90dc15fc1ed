#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/dates/Calendar.h"
#include "core/dates/DateInterval.h"
#include "core/model/EventModel.h"
#include "core/settings/WeekDay.h"
#include "core/values/TimePoint.h"
#include "grid/model/CalendarCellViewModel.h"
#include "grid/model/EventList.h"

// The pure steps behind the month grid model, one per stage, so that each can be tested and
// measured on its own.
namespace vantor::grid {

using Cells = std::vector<CalendarCellViewModel>;

inline constexpr std::size_t cellCount = 42;
inline constexpr std::size_t daysPerWeek = 7;
inline constexpr std::size_t weekRows = 6;

// The seven column headers from the calendar's first weekday on.
std::vector<WeekDay> makeWeekDays(const Calendar& calendar, const std::vector<int>& highlightedWeekdays);

// The 42 unmarked days of the six weeks that show the month: cell 0 is the first weekday on
// or before the month's first day.
Cells makeMonthCells(const Calendar& calendar, const DateInterval& month);

// The week of year of cells 0, 7, ..., 35 when shown, else none.
std::optional<std::vector<int>> makeWeekNumbers(bool show, const Cells& cells);

// From the start of the first cell's day to 23:59:59 of the last cell's day.
DateInterval gridQueryInterval(const Calendar& calendar, const Cells& cells);

// The items kept by the declined filter and the search, in their order.
EventList filterGridEvents(const EventList& items, bool showDeclinedEvents, const std::string& searchText,
                           const std::string& locale);

// Today's mark, and each cell's items (those spanning its day, in list order) when the
// filtered items are known.
Cells markTodayAndEvents(const Cells& cells, const std::optional<EventList>& filteredEvents, TimePoint today);

// The cell of the selected day marked, every other unmarked.
Cells markSelected(const Cells& cells, TimePoint selectedDate);

// The cell of the hovered day marked, every other unmarked; none hovered without a date.
Cells markHovered(const Cells& cells, const std::optional<TimePoint>& hoveredDate);

// The focused day and the items the event list shows for it.
struct FocusedDateEvents {
    TimePoint date;
    EventList events;

    friend bool operator==(const FocusedDateEvents&, const FocusedDateEvents&) = default;
};

// The hovered cell, else the selected one; focusing today puts the reminders of the grid's
// earlier days first. None when no cell is hovered or selected.
std::optional<FocusedDateEvents> focusedDateEvents(const Cells& cells);

// Side of a day cell at the grid scale: 25 at 1.0, 32 at 1.2.
double cellSizeForScaling(double scaling);

// Width of the week-number column: 0.85 of a cell when week numbers are shown, else 0.
double weekNumbersWidthFor(bool weekNumbersShown, double cellSize);

} // namespace vantor::grid
