#include "core/selection/DateSelector.h"

#include <mutex>
#include <stdexcept>

#include "core/dates/CalendarComponent.h"
#include "platform/rx/operators/Do.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/operators/WithLatestFrom.h"

namespace vantor {
namespace {

struct Step {
    CalendarComponent component;
    int amount;
};

rx::Observable<Step> steps(const rx::Observable<rx::Unit>& signals, CalendarComponent component, int amount) {
    return signals | rx::map([step = Step{component, amount}](rx::Unit) { return step; });
}

// The calendar's zone as of the last date passed on; read by the change test, written after
// each date that passes.
class StoredZone {
public:
    explicit StoredZone(TimeZone zone) : zone_(std::move(zone)) {}

    bool equals(const TimeZone& zone) const {
        const std::lock_guard lock(mutex_);
        return zone_ == zone;
    }
    void store(TimeZone zone) {
        const std::lock_guard lock(mutex_);
        zone_ = std::move(zone);
    }

private:
    mutable std::mutex mutex_;
    TimeZone zone_;
};

} // namespace

DateSelector::DateSelector(std::shared_ptr<const DateProviding> dateProvider, rx::Observable<TimePoint> initial,
                           rx::Observable<TimePoint> selected, rx::Observable<rx::Unit> reset,
                           rx::Observable<rx::Unit> left, rx::Observable<rx::Unit> right, rx::Observable<rx::Unit> up,
                           rx::Observable<rx::Unit> down, rx::Observable<rx::Unit> previous,
                           rx::Observable<rx::Unit> next) {
    if (!dateProvider) {
        throw std::invalid_argument("DateSelector needs a date provider");
    }
    const auto navigation =
        rx::merge(steps(left, CalendarComponent::day, -1), steps(right, CalendarComponent::day, 1),
                  steps(up, CalendarComponent::weekOfMonth, -1), steps(down, CalendarComponent::weekOfMonth, 1),
                  steps(previous, CalendarComponent::month, -1), steps(next, CalendarComponent::month, 1)) |
        rx::withLatestFrom(selected,
                           [](const Step& step, const TimePoint& date) {
                               return std::pair{step, date};
                           }) |
        rx::compactMap([dateProvider](const std::pair<Step, TimePoint>& move) {
            return dateProvider->calendar().dateByAdding(move.first.component, move.first.amount, move.second);
        });

    const auto resetToRefresh = reset | rx::withLatestFrom(initial);

    auto storedZone = std::make_shared<StoredZone>(dateProvider->calendar().timeZone());
    rx::DoCallbacks<TimePoint> rememberZone;
    rememberZone.onNext = [dateProvider, storedZone](const TimePoint&) {
        storedZone->store(dateProvider->calendar().timeZone());
    };
    dateObservable_ =
        rx::merge(initial, selected, resetToRefresh, navigation) |
        rx::distinctUntilChanged([dateProvider, storedZone](const TimePoint& last, const TimePoint& date) {
            const Calendar calendar = dateProvider->calendar();
            return storedZone->equals(calendar.timeZone()) && calendar.isDateInSameDay(last, date);
        }) |
        rx::doOn(rememberZone) | rx::shareReplay();
}

} // namespace vantor
