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
rx::Observable<EventList> fetchGridEvents(const CalendarServiceProviding& service, const Calendar& calendar,
                                          const Cells& cells, const std::vector<Text>& calendarIds) {
    const auto interval = gridQueryInterval(calendar, cells);
    return service.sharedCalendarItems(interval.start, interval.end, calendarIds) |
           rx::map([](const std::shared_ptr<const std::vector<EventModel>>& items) { return EventList(items); });
}

} // namespace

rx::Observable<EventList> gridEvents(const rx::Observable<Cells>& cells,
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

rx::Observable<std::optional<EventList>> filteredGridEvents(const rx::Observable<EventList>& items,
                                                            const rx::Observable<bool>& showDeclinedEvents,
                                                            const rx::Observable<std::string>& searchText,
                                                            std::shared_ptr<const DateProviding> dateProvider) {
    return rx::combineLatest(items, showDeclinedEvents, searchText,
                             [dateProvider = std::move(dateProvider)](const EventList& list, bool showDeclined,
                                                                      const std::string& search) {
                                 return std::optional<EventList>(
                                     filterGridEvents(list, showDeclined, search, dateProvider->calendar().locale()));
                             }) |
           rx::startWith(std::optional<EventList>()) | rx::distinctUntilChanged() | rx::shareReplay();
}

} // namespace vantor::grid
