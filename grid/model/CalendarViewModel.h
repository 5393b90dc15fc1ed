#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/model/TimeZone.h"
#include "core/settings/SettingsProtocols.h"
#include "core/settings/WeekDay.h"
#include "core/values/Text.h"
#include "core/values/TimePoint.h"
#include "grid/model/CalendarCellViewModel.h"
#include "grid/model/GridCells.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/Observable.h"

namespace vantor {

// Everything the month grid and the popover's header show, from the selected and hovered
// days, the search text, the enabled calendars and the grid settings: the 42 marked day
// cells, the focused day with its items, the month title, the weekday headers, the week
// numbers and the grid's sizes. Wired once in the constructor; its streams compute while
// someone is subscribed, each output shared with replay of its latest value (but
// `calendarScaling`, which is the setting itself) and passed on only when it changes.
//
// The store answers on its own threads, and everything after the answer (filtering, marking,
// the focus) runs on that thread; observe the outputs on the main scheduler.
class CalendarViewModel {
public:
    // `settings` and `notificationCenter` are read in the constructor only.
    CalendarViewModel(rx::Observable<std::string> searchText, rx::Observable<TimePoint> selectedDate,
                      rx::Observable<std::optional<TimePoint>> hoveredDate,
                      rx::Observable<std::vector<Text>> enabledCalendars,
                      std::shared_ptr<const CalendarServiceProviding> calendarService,
                      std::shared_ptr<const DateProviding> dateProvider, const CalendarSettings& settings,
                      const NotificationCenter& notificationCenter);
    CalendarViewModel(const CalendarViewModel&) = delete;
    CalendarViewModel& operator=(const CalendarViewModel&) = delete;

    // The 42 cells, row by row.
    rx::Observable<std::vector<CalendarCellViewModel>> cellViewModelsObservable() const { return cells_; }
    // The hovered day, else the selected one, with the items the event list shows for it.
    rx::Observable<grid::FocusedDateEvents> focusedDateEventsObservable() const { return focused_; }
    // The month title ("March 2026").
    rx::Observable<std::string> title() const { return title_; }
    rx::Observable<std::vector<WeekDay>> weekDays() const { return weekDays_; }
    // One week number per row, none while week numbers are off.
    rx::Observable<std::optional<std::vector<int>>> weekNumbers() const { return weekNumbers_; }
    rx::Observable<double> calendarScaling() const { return calendarScaling_; }
    rx::Observable<double> cellSize() const { return cellSize_; }
    rx::Observable<double> weekNumbersWidth() const { return weekNumbersWidth_; }

private:
    // The zone in which today was last found; a new zone makes the same day a new today.
    std::shared_ptr<TimeZone> rememberedTimeZone_;

    rx::Observable<std::vector<CalendarCellViewModel>> cells_;
    rx::Observable<grid::FocusedDateEvents> focused_;
    rx::Observable<std::string> title_;
    rx::Observable<std::vector<WeekDay>> weekDays_;
    rx::Observable<std::optional<std::vector<int>>> weekNumbers_;
    rx::Observable<double> calendarScaling_;
    rx::Observable<double> cellSize_;
    rx::Observable<double> weekNumbersWidth_;
};

} // namespace vantor
