#include "grid/model/GridCells.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>

#include "core/text/TextMatching.h"

namespace vantor::grid {
namespace {

TimePoint addDays(const Calendar& calendar, TimePoint date, int days) {
    if (const auto sum = calendar.dateByAdding(CalendarComponent::day, days, date)) {
        return *sum;
    }
    throw std::runtime_error("the calendar cannot step a day from the grid's dates");
}

// The starts of the 42 days and of the day after the last: cell i holds [starts[i], starts[i + 1]).
std::array<TimePoint, cellCount + 1> dayStarts(const Cells& cells) {
    std::array<TimePoint, cellCount + 1> starts{};
    for (std::size_t i = 0; i < cellCount; ++i) {
        starts[i] = cells[i].date;
    }
    starts[cellCount] = addDays(cells.back().calendar, cells.back().date, 1);
    return starts;
}

// The index of the cell whose day holds the date; none outside the grid. Cell dates are day
// starts in day order, so one search finds it and only the last day needs the calendar.
std::optional<std::size_t> cellIndexOfDay(const Cells& cells, TimePoint date) {
    if (cells.size() != cellCount || date < cells.front().date) {
        return std::nullopt;
    }
    const auto after = std::upper_bound(cells.begin(), cells.end(), date,
                                        [](TimePoint d, const CalendarCellViewModel& cell) { return d < cell.date; });
    const auto index = static_cast<std::size_t>(after - cells.begin()) - 1;
    if (index + 1 == cellCount && !cells.back().calendar.isDateInSameDay(cells.back().date, date)) {
        return std::nullopt;
    }
    return index;
}

bool matchesSearch(const EventModel& item, const CaseInsensitiveMatcher& matcher) {
    if (matcher.foundIn(item.title.str())) {
        return true;
    }
    if (item.location && matcher.foundIn(item.location->str())) {
        return true;
    }
    if (item.url && matcher.foundIn(item.url->absoluteString())) {
        return true;
    }
    if (item.notes && matcher.foundIn(item.notes->str())) {
        return true;
    }
    std::string names;
    for (std::size_t i = 0; i < item.participants.size(); ++i) {
        if (i > 0) {
            names += ' ';
        }
        names += item.participants[i].name.str();
    }
    return matcher.foundIn(names);
}

bool passesDeclinedFilter(const EventModel& item, bool showDeclinedEvents) {
    return showDeclinedEvents || !item.type.isEvent() || item.type.status() != EventStatus::declined;
}

} // namespace

std::vector<WeekDay> makeWeekDays(const Calendar& calendar, const std::vector<int>& highlightedWeekdays) {
    const auto symbols = calendar.veryShortWeekdaySymbols();
    std::vector<WeekDay> days;
    days.reserve(daysPerWeek);
    const int first = calendar.firstWeekday();
    for (int i = first; i < first + 7; ++i) {
        const int index = (i - 1) % 7;
        const bool highlighted =
            std::find(highlightedWeekdays.begin(), highlightedWeekdays.end(), index) != highlightedWeekdays.end();
        days.push_back(WeekDay{symbols.at(static_cast<std::size_t>(index)), highlighted, index});
    }
    return days;
}

Cells makeMonthCells(const Calendar& calendar, const DateInterval& month) {
    const TimePoint start = month.start;
    const int weekday = calendar.component(CalendarComponent::weekday, start);
    const int d = calendar.firstWeekday() - weekday;
    const int offset = d >= 1 ? d - 7 : d;
    const TimePoint gridStart = addDays(calendar, start, offset);
    Cells cells;
    cells.reserve(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) {
        const TimePoint date = addDays(calendar, gridStart, static_cast<int>(i));
        // The month is the half-open interval holding its days, so its days are those inside it.
        const bool inMonth = date >= month.start && date < month.end;
        cells.push_back(CalendarCellViewModel{date, inMonth, false, false, false, EventList(), calendar});
    }
    return cells;
}

std::optional<std::vector<int>> makeWeekNumbers(bool show, const Cells& cells) {
    if (!show) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    numbers.reserve(weekRows);
    for (std::size_t row = 0; row < weekRows; ++row) {
        const auto& cell = cells.at(row * daysPerWeek);
        numbers.push_back(cell.calendar.component(CalendarComponent::weekOfYear, cell.date));
    }
    return numbers;
}

DateInterval gridQueryInterval(const Calendar& calendar, const Cells& cells) {
    const TimePoint from = calendar.startOfDay(cells.front().date);
    const auto to = calendar.dateBySettingTime(23, 59, 59, cells.back().date);
    if (!to) {
        throw std::runtime_error("the calendar has no 23:59:59 on the grid's last day");
    }
    return DateInterval{from, *to};
}

EventList filterGridEvents(const EventList& items, bool showDeclinedEvents, const std::string& searchText,
                           const std::string& locale) {
    const bool searching = !searchText.empty();
    std::optional<CaseInsensitiveMatcher> matcher;
    if (searching) {
        matcher.emplace(searchText, locale);
    }
    std::vector<const EventModel*> kept;
    kept.reserve(items.size());
    for (const EventModel* item : items.addresses()) {
        if (passesDeclinedFilter(*item, showDeclinedEvents) && (!searching || matchesSearch(*item, *matcher))) {
            kept.push_back(item);
        }
    }
    return kept.size() == items.size() ? items : EventList::selection(items, std::move(kept));
}

Cells markTodayAndEvents(const Cells& cells, const std::optional<EventList>& filteredEvents, TimePoint today) {
    const auto starts = dayStarts(cells);
    std::array<std::vector<const EventModel*>, cellCount> perCell;
    if (filteredEvents) {
        for (const EventModel* item : filteredEvents->addresses()) {
            if (item->end < item->start) {
                continue;
            }
            // A day is spanned from the start's day to the day of the last second before the end.
            const TimePoint last = item->end == item->start ? item->end : item->end - std::chrono::seconds(1);
            const auto first = static_cast<std::size_t>(
                std::upper_bound(starts.begin() + 1, starts.end(), item->start) - (starts.begin() + 1));
            const auto through = std::upper_bound(starts.begin(), starts.end() - 1, last) - starts.begin();
            for (auto i = static_cast<std::ptrdiff_t>(first); i < through; ++i) {
                perCell[static_cast<std::size_t>(i)].push_back(item);
            }
        }
    }
    Cells marked = cells;
    for (std::size_t i = 0; i < cellCount; ++i) {
        marked[i].isToday = starts[i] <= today && today < starts[i + 1];
        // The cells share the items of the filtered list.
        marked[i].events = filteredEvents ? EventList::selection(*filteredEvents, std::move(perCell[i])) : EventList();
    }
    return marked;
}

Cells markSelected(const Cells& cells, TimePoint selectedDate) {
    const auto selected = cellIndexOfDay(cells, selectedDate);
    Cells marked = cells;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        marked[i].isSelected = selected == i;
    }
    return marked;
}

Cells markHovered(const Cells& cells, const std::optional<TimePoint>& hoveredDate) {
    const auto hovered = hoveredDate ? cellIndexOfDay(cells, *hoveredDate) : std::nullopt;
    Cells marked = cells;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        marked[i].isHovered = hovered == i;
    }
    return marked;
}

std::optional<FocusedDateEvents> focusedDateEvents(const Cells& cells) {
    auto focused = std::find_if(cells.begin(), cells.end(), [](const auto& cell) { return cell.isHovered; });
    if (focused == cells.end()) {
        focused = std::find_if(cells.begin(), cells.end(), [](const auto& cell) { return cell.isSelected; });
    }
    if (focused == cells.end()) {
        return std::nullopt;
    }
    if (!focused->isToday) {
        return FocusedDateEvents{focused->date, focused->events};
    }
    // The cells before today's are the grid's earlier days; their reminders are overdue.
    const auto today = std::find_if(cells.begin(), cells.end(), [](const auto& cell) { return cell.isToday; });
    std::vector<EventModel> items;
    for (auto cell = cells.begin(); cell != today; ++cell) {
        for (const auto& item : cell->events) {
            if (item.type.isReminder()) {
                items.push_back(item);
            }
        }
    }
    if (items.empty()) {
        return FocusedDateEvents{focused->date, focused->events};
    }
    items.insert(items.end(), focused->events.begin(), focused->events.end());
    return FocusedDateEvents{focused->date, EventList(std::move(items))};
}

double cellSizeForScaling(double scaling) { return 25 * scaling + (scaling - 1) * 10; }

double weekNumbersWidthFor(bool weekNumbersShown, double cellSize) { return weekNumbersShown ? 0.85 * cellSize : 0; }

} // namespace vantor::grid
