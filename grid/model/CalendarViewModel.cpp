#include "grid/model/CalendarViewModel.h"

#include <stdexcept>
#include <utility>

#include "core/dates/DateFormatter.h"
#include "core/dates/MakeFormatter.h"
#include "core/streams/ReemitOnTrigger.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {
namespace {

using Cells = grid::Cells;
using DateProviderPtr = std::shared_ptr<const DateProviding>;

std::shared_ptr<const DateFormatter> makeTitleFormatter(const Calendar& calendar) {
    auto formatter = std::make_shared<DateFormatter>(makeFormatter<DateFormatter>(calendar));
    formatter->setDateFormat("MMM yyyy");
    formatter->setFormattingContext(FormattingContext::beginningOfSentence);
    return formatter;
}

// The store's items of the grid's days in the listed calendars.
rx::Observable<EventList> fetchGridEvents(const CalendarServiceProviding& service, const Calendar& calendar,
                                          const Cells& cells, const std::vector<Text>& calendarIds) {
    const auto interval = grid::gridQueryInterval(calendar, cells);
    return service.sharedCalendarItems(interval.start, interval.end, calendarIds) |
           rx::map([](const std::shared_ptr<const std::vector<EventModel>>& items) { return EventList(items); });
}

} // namespace

CalendarViewModel::CalendarViewModel(rx::Observable<std::string> searchText, rx::Observable<TimePoint> selectedDate,
                                     rx::Observable<std::optional<TimePoint>> hoveredDate,
                                     rx::Observable<std::vector<Text>> enabledCalendars,
                                     std::shared_ptr<const CalendarServiceProviding> calendarService,
                                     DateProviderPtr dateProvider, const CalendarSettings& settings,
                                     const NotificationCenter& notificationCenter) {
    if (!calendarService || !dateProvider) {
        throw std::invalid_argument("the month grid needs the calendar service and the date provider");
    }
    rememberedTimeZone_ = std::make_shared<TimeZone>(dateProvider->calendar().timeZone());

    // 1. A locale change, and one at the start.
    const auto localeTrigger = notificationCenter.notifications(notifications::currentLocaleDidChange) |
                               rx::map([](const Notification&) { return rx::unit; }) | rx::startWith(rx::unit) |
                               rx::shareReplay();

    // 2. and 3. The month title.
    const auto titleFormatter =
        localeTrigger | rx::map([dateProvider](rx::Unit) { return makeTitleFormatter(dateProvider->calendar()); }) |
        rx::shareReplay();
    title_ = rx::combineLatest(titleFormatter, selectedDate,
                               [](const std::shared_ptr<const DateFormatter>& formatter, TimePoint date) {
                                   return formatter->string(date);
                               }) |
             rx::distinctUntilChanged() | rx::shareReplay();

    // 4. The weekday headers.
    weekDays_ = reemitOnTrigger(settings.highlightedWeekdays(), localeTrigger) |
                rx::map([dateProvider](const std::vector<int>& highlighted) {
                    return grid::makeWeekDays(dateProvider->calendar(), highlighted);
                }) |
                rx::shareReplay();

    // 5. The shown month.
    const auto monthInterval = selectedDate | rx::compactMap([dateProvider](TimePoint date) {
                                   return dateProvider->calendar().dateInterval(CalendarComponent::month, date);
                               }) |
                               rx::distinctUntilChanged() | rx::shareReplay();

    // 6. The 42 days, again on a locale change since the first weekday may change with it.
    const auto gridCells = reemitOnTrigger(monthInterval, localeTrigger) |
                           rx::map([dateProvider](const DateInterval& month) {
                               return grid::makeMonthCells(dateProvider->calendar(), month);
                           }) |
                           rx::shareReplay();

    // 7. The week numbers.
    weekNumbers_ = rx::combineLatest(settings.showWeekNumbers(), gridCells, grid::makeWeekNumbers) | rx::shareReplay();

    // 8. The store's items for the grid; a newer grid or calendar list abandons a running query.
    const auto gridQuery =
        rx::combineLatest(gridCells, enabledCalendars | rx::startWith(std::vector<Text>{}),
                          [](const Cells& cells, const std::vector<Text>& ids) { return std::make_pair(cells, ids); });
    const auto gridEvents =
        reemitOnTrigger(gridQuery, calendarService->changeObservable()) |
        rx::flatMapLatest([calendarService, dateProvider](const std::pair<Cells, std::vector<Text>>& query) {
            return fetchGridEvents(*calendarService, dateProvider->calendar(), query.first, query.second);
        }) |
        rx::distinctUntilChanged() | rx::shareReplay();

    // 9. The declined filter and the search.
    const auto filteredEvents =
        rx::combineLatest(gridEvents, settings.showDeclinedEvents(), searchText,
                          [dateProvider](const EventList& items, bool showDeclined, const std::string& search) {
                              return std::optional<EventList>(grid::filterGridEvents(
                                  items, showDeclined, search, dateProvider->calendar().locale()));
                          }) |
        rx::startWith(std::optional<EventList>()) | rx::distinctUntilChanged() | rx::shareReplay();

    // 10. Today, found again on each selection and passed on when the day or the zone changed.
    const auto remembered = rememberedTimeZone_;
    const auto today = selectedDate | rx::map([dateProvider](TimePoint) { return dateProvider->now(); }) |
                       rx::distinctUntilChanged([dateProvider, remembered](TimePoint last, TimePoint now) {
                           const auto calendar = dateProvider->calendar();
                           return *remembered == calendar.timeZone() && calendar.isDateInSameDay(last, now);
                       }) |
                       rx::map([dateProvider, remembered](TimePoint now) {
                           *remembered = dateProvider->calendar().timeZone();
                           return now;
                       }) |
                       rx::shareReplay();

    // 11. and 12. Today, the items and the selection marked.
    // The items are subscribed to first, so that a new month's query starts before its days
    // are marked again with the items at hand.
    const auto markedDays =
        rx::combineLatest(filteredEvents, gridCells, today,
                          [](const std::optional<EventList>& items, const Cells& cells, TimePoint now) {
                              return grid::markTodayAndEvents(cells, items, now);
                          }) |
        rx::shareReplay();
    const auto selectedCells = rx::combineLatest(markedDays, selectedDate, grid::markSelected) |
                               rx::distinctUntilChanged() | rx::shareReplay();

    // 13. and 14. The hover, dropped whenever the shown month changes.
    const auto hover =
        rx::merge(monthInterval | rx::map([](const DateInterval&) { return std::optional<TimePoint>(); }), hoveredDate);
    cells_ =
        rx::combineLatest(selectedCells, hover, grid::markHovered) | rx::distinctUntilChanged() | rx::shareReplay();

    // 15. The focused day.
    focused_ = cells_ | rx::compactMap(grid::focusedDateEvents) | rx::distinctUntilChanged() | rx::shareReplay();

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
