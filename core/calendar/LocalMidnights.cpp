#include "core/calendar/LocalMidnights.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>

namespace vantor {

LocalMidnights::LocalMidnights(Calendar calendar) : calendar_(std::move(calendar)) {}

bool LocalMidnights::mayBeInFirstMinute(TimePoint date) {
    const DateInterval* day = plainDayOf(date);
    return day == nullptr || date - day->start < std::chrono::minutes(1);
}

void LocalMidnights::learnDays(TimePoint from, TimePoint through) {
    for (TimePoint at = from; at <= through;) {
        if (const DateInterval* day = plainDayOf(at)) {
            at = day->end;
            continue;
        }
        // A day with a clock change is not kept: only the calendar tells where it ends.
        const std::optional<DateInterval> day = calendar_.dateInterval(CalendarComponent::day, at);
        if (!day || day->end <= at) {
            return;
        }
        at = day->end;
    }
}

const DateInterval* LocalMidnights::plainDayOf(TimePoint date) {
    const auto next = std::partition_point(plainDays_.begin(), plainDays_.end(),
                                           [date](const DateInterval& day) { return day.start <= date; });
    if (next != plainDays_.begin() && date < std::prev(next)->end) {
        return &*std::prev(next);
    }
    // A day of exactly 24 hours has no clock change: its wall time runs with the instants.
    const std::optional<DateInterval> day = calendar_.dateInterval(CalendarComponent::day, date);
    if (!day || date < day->start || date >= day->end || day->end - day->start != std::chrono::hours(24)) {
        return nullptr;
    }
    return &*plainDays_.insert(next, *day);
}

} // namespace vantor
