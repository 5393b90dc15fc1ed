#pragma once

// libical stays inside the store: this header is included by the store's own sources only.

#include <libical/ical.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/values/TimePoint.h"

namespace vantor::store {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ZoneDeleter {
    void operator()(icaltimezone* zone) const { icaltimezone_free(zone, 1); }
};
using ZonePtr = std::unique_ptr<icaltimezone, ZoneDeleter>;

// Parses a whole .ics text; none when libical finds no component in it.
inline ComponentPtr parseComponent(const std::string& text) {
    return ComponentPtr(icalparser_parse_string(text.c_str()));
}

// The text libical writes for a component.
inline std::string serialize(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    std::string result = text == nullptr ? std::string() : std::string(text);
    icalmemory_free_buffer(text);
    return result;
}

inline TimePoint fromSeconds(time_t seconds) { return TimePoint(std::chrono::seconds(seconds)); }

inline time_t toSeconds(TimePoint time) {
    return static_cast<time_t>(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
}

// Seconds since the epoch of a wall-clock time's fields read as if they were UTC (a date's
// midnight): wall-clock arithmetic without a zone.
std::int64_t wallSeconds(const icaltimetype& local);
// The wall-clock fields (no zone) of `seconds` read as if they were UTC.
icaltimetype wallFields(std::int64_t seconds, bool isDate = false);

// The zone's offset from UTC in seconds at an instant; 0 for UTC and null.
int utcOffsetAt(const icaltimezone* zone, TimePoint instant);

// The point in time of a wall-clock time (or a date's midnight) in `zone`; null means UTC.
// A time the zone's clocks pass twice is the first of the two; a time they skip is read with
// the offset before the skip, so it lies as far past the skip as it was written into it.
TimePoint instantIn(const icaltimetype& local, const icaltimezone* zone);

// The wall-clock time of an instant in `zone`, without a zone attached.
inline icaltimetype localIn(TimePoint instant, const icaltimezone* zone, bool isDate) {
    icaltimetype local = icaltime_from_timet_with_zone(toSeconds(instant), 0, const_cast<icaltimezone*>(zone));
    if (isDate) {
        local.is_date = 1;
        local.hour = local.minute = local.second = 0;
    }
    local.zone = nullptr;
    return local;
}

} // namespace vantor::store
