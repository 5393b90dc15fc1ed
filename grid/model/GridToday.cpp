#include "grid/model/GridToday.h"

#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor::grid {

rx::Observable<TimePoint> gridToday(const rx::Observable<TimePoint>& selectedDate,
                                    std::shared_ptr<const DateProviding> dateProvider,
                                    std::shared_ptr<TimeZone> rememberedTimeZone) {
    const auto remembered = std::move(rememberedTimeZone);
    return selectedDate | rx::map([dateProvider](TimePoint) { return dateProvider->now(); }) |
           rx::distinctUntilChanged([dateProvider, remembered](TimePoint last, TimePoint now) {
               const auto calendar = dateProvider->calendar();
               return *remembered == calendar.timeZone() && calendar.isDateInSameDay(last, now);
           }) |
           rx::map([dateProvider, remembered](TimePoint now) {
               *remembered = dateProvider->calendar().timeZone();
               return now;
           }) |
           rx::shareReplay();
}

} // namespace vantor::grid
