#pragma once

#include <memory>
#include <string>

#include "core/dates/Calendar.h"
#include "core/dates/DateComponents.h"
#include "core/values/TimePoint.h"

namespace vantor {

template <class Engine>
class SharedFormat;

// Names a point in time relative to another in the calendar's locale, with full unit names
// and the language's own words where it has them ("tomorrow", "in 5 minutes", "2 hours ago").
// The largest calendar unit that differs decides the wording.
class RelativeDateTimeFormatter {
public:
    explicit RelativeDateTimeFormatter(Calendar calendar);

    // The first present, non-zero field of year, month, week, day, hour, minute, second
    // ("in 1 hour" for hour 1, "tomorrow" for day 1); "now" when there is none.
    std::string string(const DateComponents& components) const;
    // `date` as seen from `reference`.
    std::string string(TimePoint date, TimePoint reference) const;

    struct Engine;

private:
    Calendar calendar_;
    std::shared_ptr<const SharedFormat<Engine>> format_;
};

} // namespace vantor
