#include "platform/eventstore/internal/Ical.h"

#include <algorithm>
#include <optional>

namespace vantor::store {
namespace {

constexpr std::int64_t secondsPerDay = 86400;

} // namespace

std::int64_t wallSeconds(const icaltimetype& local) {
    const std::chrono::sys_days day = std::chrono::year(local.year) /
                                      std::chrono::month(static_cast<unsigned>(local.month)) /
                                      std::chrono::day(static_cast<unsigned>(local.day));
    const std::int64_t days = day.time_since_epoch().count();
    if (local.is_date != 0) {
        return days * secondsPerDay;
    }
    return days * secondsPerDay + static_cast<std::int64_t>(local.hour) * 3600 + local.minute * 60 + local.second;
}

icaltimetype wallFields(std::int64_t seconds, bool isDate) {
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - (secondsPerDay - 1)) / secondsPerDay;
    const std::int64_t rest = seconds - days * secondsPerDay;
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    icaltimetype fields = icaltime_null_time();
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    if (isDate) {
        fields.is_date = 1;
    } else {
        fields.hour = static_cast<int>(rest / 3600);
        fields.minute = static_cast<int>(rest % 3600 / 60);
        fields.second = static_cast<int>(rest % 60);
    }
    return fields;
}

namespace {

int offsetAtSeconds(const icaltimezone* zone, std::int64_t seconds) {
    icaltimetype utcTime = wallFields(seconds);
    utcTime.zone = icaltimezone_get_utc_timezone();
    int isDaylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(const_cast<icaltimezone*>(zone), &utcTime, &isDaylight);
}

} // namespace

int utcOffsetAt(const icaltimezone* zone, TimePoint instant) {
    if (zone == nullptr || zone == icaltimezone_get_utc_timezone()) {
        return 0;
    }
    return offsetAtSeconds(zone, toSeconds(instant));
}

TimePoint instantIn(const icaltimetype& local, const icaltimezone* zone) {
    const std::int64_t wall = wallSeconds(local);
    if (zone == nullptr || zone == icaltimezone_get_utc_timezone()) {
        return fromSeconds(static_cast<time_t>(wall));
    }
    // The offsets a day either side: equal unless the clocks change near this time.
    const int before = offsetAtSeconds(zone, wall - secondsPerDay);
    const int after = offsetAtSeconds(zone, wall + secondsPerDay);
    if (before == after) {
        return fromSeconds(static_cast<time_t>(wall - before));
    }
    std::optional<std::int64_t> earliest;
    for (const int offset : {before, after}) {
        const std::int64_t candidate = wall - offset;
        if (offsetAtSeconds(zone, candidate) == offset) {
            earliest = std::min(earliest.value_or(candidate), candidate);
        }
    }
    // None: the clocks skip this time.
    return fromSeconds(static_cast<time_t>(earliest.value_or(wall - before)));
}

} // namespace vantor::store
