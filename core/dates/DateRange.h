#pragma once

#include <memory>
#include <optional>

#include "core/dates/DateProviding.h"
#include "core/values/TimePoint.h"

namespace vantor {

// The day tests of one item's time range, each computed on its first read and kept from
// then on: a snapshot of the moment of that read, even when the time or the calendar changes
// later. Not to be shared between threads.
class DateRange {
public:
    DateRange(TimePoint start, TimePoint end, std::shared_ptr<const DateProviding> dateProvider);

    TimePoint start() const noexcept { return start_; }
    TimePoint end() const noexcept { return end_; }

    // The last second that belongs to the range: end itself for an empty range, else end - 1 s.
    TimePoint fixedEnd() const;
    bool startsToday() const;
    bool endsToday() const;      // by fixedEnd
    bool isSingleDay() const;    // start and fixedEnd on one day
    bool isSameMonth() const;    // start and fixedEnd in one month of one year
    bool startsMidnight() const; // start at 00:mm == 00:00 (seconds not looked at)
    bool endsMidnight() const;   // end (not fixedEnd) at 00:00 or 23:59
    bool isPast() const;         // end before now at second granularity

private:
    template <class T, class Compute>
    static T remembered(std::optional<T>& slot, Compute compute);

    TimePoint start_;
    TimePoint end_;
    std::shared_ptr<const DateProviding> dateProvider_;

    mutable std::optional<TimePoint> fixedEnd_;
    mutable std::optional<bool> startsToday_;
    mutable std::optional<bool> endsToday_;
    mutable std::optional<bool> isSingleDay_;
    mutable std::optional<bool> isSameMonth_;
    mutable std::optional<bool> startsMidnight_;
    mutable std::optional<bool> endsMidnight_;
    mutable std::optional<bool> isPast_;
};

} // namespace vantor
