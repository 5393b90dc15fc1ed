#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/values/Text.h"
#include "core/values/TimePoint.h"
#include "grid/model/EventList.h"
#include "grid/model/GridCells.h"
#include "platform/rx/Observable.h"

namespace vantor::grid {

// The store's items for one grid, with the first day of the grid they were asked for: items
// of another grid are not yet those of the grid shown.
struct GridItems {
    TimePoint gridStart;
    EventList items;

    friend bool operator==(const GridItems&, const GridItems&) = default;
};

// The store's items for the grid's days in the enabled calendars, queried again on every new
// grid, calendar list and store change; a newer query abandons a running one. Passed on only
// when they change, the latest replayed.
rx::Observable<GridItems> gridEvents(const rx::Observable<Cells>& cells,
                                     const rx::Observable<std::vector<Text>>& enabledCalendars,
                                     std::shared_ptr<const CalendarServiceProviding> calendarService,
                                     std::shared_ptr<const DateProviding> dateProvider);

// The items kept by the declined filter and the search: none at first, then the filtered
// list whenever it changes, the latest replayed.
rx::Observable<std::optional<GridItems>> filteredGridEvents(const rx::Observable<GridItems>& items,
                                                            const rx::Observable<bool>& showDeclinedEvents,
                                                            const rx::Observable<std::string>& searchText,
                                                            std::shared_ptr<const DateProviding> dateProvider);

} // namespace vantor::grid
