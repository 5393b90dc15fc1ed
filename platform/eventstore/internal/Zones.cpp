#include "platform/eventstore/internal/Zones.h"

#include <map>
#include <mutex>
#include <optional>

namespace vantor::store::zones {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, icaltimezone*> database;              // by TZID, null when unknown
    std::map<std::string, ZonePtr> components;                  // by the VTIMEZONE's text
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// libical extends a zone's table of changes on demand; extending it once, up front, to the
// last year it supports keeps later conversions from different threads to reading only.
void expandChanges(icaltimezone* zone) {
    icaltimetype late = icaltime_null_time();
    late.year = 2037;
    late.month = 12;
    late.day = 31;
    int isDaylight = 0;
    icaltimezone_get_utc_offset(zone, &late, &isDaylight);
}

icaltimezone* lookUp(const std::string& tzid) {
    if (tzid.empty() || tzid.size() > 256) {
        return nullptr;
    }
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone(tzid.c_str())) {
        return zone;
    }
    // A prefixed TZID: try what follows each '/', longest first.
    for (std::size_t slash = tzid.find('/'); slash != std::string::npos; slash = tzid.find('/', slash + 1)) {
        const std::string rest = tzid.substr(slash + 1);
        if (rest.find('/') == std::string::npos && rest != "UTC") {
            break; // "Europe/Berlin" needs its area; a bare "Berlin" is no zone name
        }
        if (icaltimezone* zone = icaltimezone_get_builtin_timezone(rest.c_str())) {
            return zone;
        }
    }
    return nullptr;
}

} // namespace

icaltimezone* utc() { return icaltimezone_get_utc_timezone(); }

icaltimezone* fromDatabase(const std::string& tzid) {
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    if (const auto found = c.database.find(tzid); found != c.database.end()) {
        return found->second;
    }
    icaltimezone* zone = tzid == "UTC" ? utc() : lookUp(tzid);
    if (zone != nullptr && zone != utc()) {
        expandChanges(zone);
    }
    c.database.emplace(tzid, zone);
    return zone;
}

icaltimezone* fromComponent(icalcomponent* vtimezone) {
    icalproperty* tzidProperty = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    if (tzidProperty == nullptr || icalproperty_get_tzid(tzidProperty) == nullptr) {
        return nullptr;
    }
    const std::string key = serialize(vtimezone);
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    if (const auto found = c.components.find(key); found != c.components.end()) {
        return found->second.get();
    }
    ZonePtr zone(icaltimezone_new());
    ComponentPtr copy(icalcomponent_new_clone(vtimezone));
    if (zone == nullptr || copy == nullptr || icaltimezone_set_component(zone.get(), copy.get()) == 0) {
        return nullptr;
    }
    (void)copy.release(); // the zone owns it now
    expandChanges(zone.get());
    icaltimezone* shared = zone.get();
    c.components.emplace(key, std::move(zone));
    return shared;
}

std::string ianaName(const std::string& tzid) {
    icaltimezone* zone = fromDatabase(tzid);
    if (zone == utc()) {
        return "UTC";
    }
    if (zone != nullptr) {
        if (const char* location = icaltimezone_get_location(zone); location != nullptr && *location != '\0') {
            return location;
        }
    }
    return tzid;
}

} // namespace vantor::store::zones
