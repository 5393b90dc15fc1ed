#pragma once

#include <memory>

#include "core/dates/DateProviding.h"
#include "core/values/TimePoint.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace vantor {

// Turns every way of choosing a day into one stream of the selected date: the refresh that
// brings the selection back to today, a date chosen elsewhere, reset, the arrow keys (a day
// left or right, a week up or down) and previous / next (a month). Navigation keeps the time
// of day. A date passes only when its day differs from the last one passed or the calendar's
// time zone changed since, which also ends the loop when the output is fed back as `selected`.
class DateSelector {
public:
    // Nothing is subscribed until a consumer subscribes to dateObservable(). The calendar is
    // read from the date provider at each step, so a change of the system zone is seen.
    DateSelector(std::shared_ptr<const DateProviding> dateProvider, rx::Observable<TimePoint> initial,
                 rx::Observable<TimePoint> selected, rx::Observable<rx::Unit> reset, rx::Observable<rx::Unit> left,
                 rx::Observable<rx::Unit> right, rx::Observable<rx::Unit> up, rx::Observable<rx::Unit> down,
                 rx::Observable<rx::Unit> previous, rx::Observable<rx::Unit> next);

    // The selected date, shared, replaying the latest value to each new consumer while any
    // consumer is connected.
    const rx::Observable<TimePoint>& dateObservable() const noexcept { return dateObservable_; }

private:
    rx::Observable<TimePoint> dateObservable_;
};

} // namespace vantor
