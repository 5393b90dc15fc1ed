#include "grid/model/GridEvents.h"

#include <utility>

#include "core/streams/ReemitOnTrigger.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor::grid {
namespace {

// The store's items of the grid's days in the listed calendars.
rx::Observable<GridItems> fetchGridEvents(const CalendarServiceProviding& service, const Calendar& calendar,
                                          const Cells& cells, const std::vector<Text>& calendarIds) {
    const auto interval = gridQueryInterval(calendar, cells);
    return service.sharedCalendarItems(interval.start, interval.end, calendarIds) |
           rx::map([gridStart = cells.front().date](const std::shared_ptr<const std::vector<EventModel>>& items) {
               return GridItems{gridStart, EventList(items)};
           });
}

} // namespace

rx::Observable<GridItems> gridEvents(const rx::Observable<Cells>& cells,
                                     const rx::Observable<std::vector<Text>>& enabledCalendars,
                                     std::shared_ptr<const CalendarServiceProviding> calendarService,
                                     std::shared_ptr<const DateProviding> dateProvider) {
    const auto gridQuery =
        rx::combineLatest(cells, enabledCalendars | rx::startWith(std::vector<Text>{}),
                          [](const Cells& days, const std::vector<Text>& ids) { return std::make_pair(days, ids); });
    const auto changes = calendarService->changeObservable();
    return reemitOnTrigger(gridQuery, changes) |
           rx::flatMapLatest([calendarService = std::move(calendarService), dateProvider = std::move(dateProvider)](
                                 const std::pair<Cells, std::vector<Text>>& query) {
               return fetchGridEvents(*calendarService, dateProvider->calendar(), query.first, query.second);
           }) |
           rx::distinctUntilChanged() | rx::shareReplay();
}

rx::Observable<std::optional<GridItems>> filteredGridEvents(const rx::Observable<GridItems>& items,
                                                            const rx::Observable<bool>& showDeclinedEvents,
                                                            const rx::Observable<std::string>& searchText,
                                                            std::shared_ptr<const DateProviding> dateProvider) {
    return rx::combineLatest(items, showDeclinedEvents, searchText,
                             [dateProvider = std::move(dateProvider)](const GridItems& answer, bool showDeclined,
                                                                      const std::string& search) {
                                 return std::optional<GridItems>(
                                     GridItems{answer.gridStart, filterGridEvents(answer.items, showDeclined, search,
                                                                                  dateProvider->calendar().locale())});
                             }) |
           rx::startWith(std::optional<GridItems>()) | rx::distinctUntilChanged() | rx::shareReplay();
}

} // namespace vantor::grid
