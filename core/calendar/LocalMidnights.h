#pragma once

#include <vector>

#include "core/dates/Calendar.h"
#include "core/dates/DateInterval.h"
#include "core/values/TimePoint.h"

namespace vantor {

// Tells cheaply when an instant cannot lie in the first minute of its local day, so that the
// calendar is asked about a time of day only for the few instants that may. Each local day
// is looked up once and kept. Not to be shared between threads.
class LocalMidnights {
public:
    explicit LocalMidnights(Calendar calendar);

    // False when `date` lies past the first minute of a plain 24-hour local day; true when it
    // may lie in a day's first minute, and on every day with a clock change, whose hours only
    // the calendar can tell.
    bool mayBeInFirstMinute(TimePoint date);

    // Looks up at once every local day from the one holding `from` through the one holding
    // `through`, so that copies made afterwards know them all.
    void learnDays(TimePoint from, TimePoint through);

private:
    // The plain day that holds `date`, or none when its day is not a plain one.
    const DateInterval* plainDayOf(TimePoint date);

    Calendar calendar_;
    std::vector<DateInterval> plainDays_; // sorted by start
};

} // namespace vantor
