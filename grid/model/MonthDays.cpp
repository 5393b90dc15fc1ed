#include "grid/model/MonthDays.h"

#include <utility>

#include "core/streams/ReemitOnTrigger.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor::grid {

rx::Observable<std::vector<WeekDay>> weekDayHeaders(const rx::Observable<std::vector<int>>& highlightedWeekdays,
                                                    const rx::Observable<rx::Unit>& localeTrigger,
                                                    std::shared_ptr<const DateProviding> dateProvider) {
    return reemitOnTrigger(highlightedWeekdays, localeTrigger) |
           rx::map([dateProvider = std::move(dateProvider)](const std::vector<int>& highlighted) {
               return makeWeekDays(dateProvider->calendar(), highlighted);
           }) |
           rx::shareReplay();
}

rx::Observable<DateInterval> shownMonth(const rx::Observable<TimePoint>& selectedDate,
                                        std::shared_ptr<const DateProviding> dateProvider) {
    return selectedDate | rx::compactMap([dateProvider = std::move(dateProvider)](TimePoint date) {
               return dateProvider->calendar().dateInterval(CalendarComponent::month, date);
           }) |
           rx::distinctUntilChanged() | rx::shareReplay();
}

rx::Observable<Cells> monthCells(const rx::Observable<DateInterval>& month,
                                 const rx::Observable<rx::Unit>& localeTrigger,
                                 std::shared_ptr<const DateProviding> dateProvider) {
    return reemitOnTrigger(month, localeTrigger) |
           rx::map([dateProvider = std::move(dateProvider)](const DateInterval& interval) {
               return makeMonthCells(dateProvider->calendar(), interval);
           }) |
           rx::shareReplay();
}

rx::Observable<std::optional<std::vector<int>>> weekNumberRows(const rx::Observable<bool>& showWeekNumbers,
                                                               const rx::Observable<Cells>& cells) {
    return rx::combineLatest(showWeekNumbers, cells, makeWeekNumbers) | rx::shareReplay();
}

} // namespace vantor::grid
