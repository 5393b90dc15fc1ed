#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dates/Calendar.h"
#include "core/dates/CalendarComponent.h"
#include "core/dates/DateComponents.h"
#include "core/values/TimePoint.h"

namespace vantor {

template <class Engine>
class SharedFormat;

// Formats a duration in abbreviated units of the calendar's locale ("6h", "1h 30m"): the
// duration is split into the allowed units, largest first, units of value 0 are left out
// (all zero shows the smallest unit), and what lies below the smallest unit is dropped.
class DateComponentsFormatter {
public:
    // Allowed units: day, hour, minute and second; no limit on the number of units.
    explicit DateComponentsFormatter(Calendar calendar);

    const Calendar& calendar() const noexcept { return calendar_; }
    // Any of day, hour, minute, second; other components are ignored.
    void setAllowedUnits(std::vector<CalendarComponent> units);
    // At most this many units in a text; 0 for no limit. Smaller units beyond it are dropped.
    void setMaximumUnitCount(int count);

    // None when the components hold a year or month (no fixed length) or no unit is allowed.
    std::optional<std::string> string(const DateComponents& components) const;
    // The span from `from` to `to`; negative spans carry a minus sign.
    std::optional<std::string> string(TimePoint from, TimePoint to) const;

    struct Engine;

private:
    std::optional<std::string> string(std::chrono::seconds duration) const;

    Calendar calendar_;
    std::vector<CalendarComponent> allowedUnits_;
    int maximumUnitCount_ = 0;
    std::shared_ptr<const SharedFormat<Engine>> format_;
};

} // namespace vantor
