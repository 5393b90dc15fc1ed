#include "platform/eventstore/internal/Zones.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/dates/WindowsZones.h"

namespace vantor::store::zones {
namespace {

// Unknown TZIDs are remembered too; past this many names the unknown ones are forgotten.
constexpr std::size_t maxDatabaseNames = 1024;
// Observances one VTIMEZONE may have, and changes per year one observance may make: real
// zones have a handful of each.
constexpr int maxObservances = 1000;
constexpr int maxChangesPerYear = 12;

struct Cache {
    std::mutex mutex;
    std::map<std::string, icaltimezone*> database;                       // by TZID, null when unknown
    std::map<std::size_t, std::weak_ptr<const icaltimezone>> components; // by the VTIMEZONE's content
    std::map<std::string, Text, std::less<>> names;                      // the IANA names handed out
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

icaltimezone* builtin(const std::string& name) { return icaltimezone_get_builtin_timezone(name.c_str()); }

icaltimezone* lookUp(const std::string& tzid) {
    if (tzid.empty() || tzid.size() > 256) {
        return nullptr;
    }
    if (icaltimezone* zone = builtin(tzid)) {
        return zone;
    }
    // A prefixed TZID: try what follows each '/', longest first.
    for (std::size_t slash = tzid.find('/'); slash != std::string::npos; slash = tzid.find('/', slash + 1)) {
        const std::string rest = tzid.substr(slash + 1);
        if (rest.find('/') == std::string::npos && rest != "UTC") {
            break; // "Europe/Berlin" needs its area; a bare "Berlin" is no zone name
        }
        if (icaltimezone* zone = builtin(rest)) {
            return zone;
        }
    }
    // A Windows zone name, as Windows programs write them without a VTIMEZONE.
    if (const auto iana = ianaZoneForWindowsName(tzid)) {
        return *iana == "Etc/UTC" || *iana == "Etc/GMT" ? utc() : builtin(*iana);
    }
    return nullptr;
}

const char* tzidOf(icalcomponent* vtimezone) {
    icalproperty* property = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    return property == nullptr ? nullptr : icalproperty_get_tzid(property);
}

void mix(std::size_t& hash, std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); }

void mixTime(std::size_t& hash, const icaltimetype& time) {
    for (const int field : {time.year, time.month, time.day, time.hour, time.minute, time.second, time.is_date}) {
        mix(hash, static_cast<std::size_t>(field));
    }
}

void mixText(std::size_t& hash, const char* text) {
    mix(hash, std::hash<std::string_view>{}(text == nullptr ? "" : text));
}

// A key for a VTIMEZONE's content: its TZID and every property of its observances that
// libical reads, taken from the parsed values.
std::size_t contentKey(icalcomponent* vtimezone) {
    std::size_t hash = 0;
    mixText(hash, tzidOf(vtimezone));
    for (icalcomponent* observance = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT);
         observance != nullptr; observance = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        mix(hash, static_cast<std::size_t>(icalcomponent_isa(observance)));
        for (icalproperty* property = icalcomponent_get_first_property(observance, ICAL_ANY_PROPERTY);
             property != nullptr; property = icalcomponent_get_next_property(observance, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind kind = icalproperty_isa(property);
            mix(hash, static_cast<std::size_t>(kind));
            icalvalue* value = icalproperty_get_value(property);
            if (value == nullptr) {
                continue;
            }
            switch (icalvalue_isa(value)) {
            case ICAL_DATETIME_VALUE:
            case ICAL_DATE_VALUE:
                mixTime(hash, icalvalue_get_datetime(value));
                break;
            case ICAL_UTCOFFSET_VALUE:
                mix(hash, static_cast<std::size_t>(icalvalue_get_utcoffset(value)));
                break;
            case ICAL_RECUR_VALUE:
            case ICAL_DATETIMEPERIOD_VALUE:
            case ICAL_PERIOD_VALUE: {
                char* text = icalvalue_as_ical_string_r(value);
                mixText(hash, text);
                icalmemory_free_buffer(text);
                break;
            }
            default:
                break; // names and comments change no offset
            }
        }
    }
    return hash;
}

int countOf(const short* values, int size) {
    int count = 0;
    while (count < size && values[count] != ICAL_RECURRENCE_ARRAY_MAX) {
        ++count;
    }
    return count;
}

// Roughly how many changes a year an observance's rule makes.
long changesPerYear(const icalrecurrencetype& rule) {
    long perYear = 0;
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE:
        perYear = 1;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        perYear = 12;
        break;
    default:
        return 1000000; // daily and more often: no zone changes that often
    }
    const auto times = [](int count) { return std::max(count, 1); };
    if (rule.freq == ICAL_YEARLY_RECURRENCE) {
        perYear *= times(countOf(rule.by_month, ICAL_BY_MONTH_SIZE));
    }
    perYear *= times(countOf(rule.by_day, ICAL_BY_DAY_SIZE));
    perYear *= times(countOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE));
    perYear *= times(countOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE));
    perYear *= times(countOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE));
    perYear *= times(countOf(rule.by_hour, ICAL_BY_HOUR_SIZE));
    perYear *= times(countOf(rule.by_minute, ICAL_BY_MINUTE_SIZE));
    perYear *= times(countOf(rule.by_second, ICAL_BY_SECOND_SIZE));
    return perYear;
}

// Why a VTIMEZONE is not used as written; none when it is sound.
std::optional<std::string> problemOf(icalcomponent* vtimezone) {
    int observances = 0;
    for (icalcomponent* observance = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT);
         observance != nullptr; observance = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(observance);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT) {
            continue;
        }
        if (++observances > maxObservances) {
            return "it has more than " + std::to_string(maxObservances) + " observances";
        }
        if (icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY) == nullptr ||
            icalcomponent_get_first_property(observance, ICAL_TZOFFSETTO_PROPERTY) == nullptr) {
            return std::string("an observance has no DTSTART or TZOFFSETTO");
        }
        int dates = 0;
        for (icalproperty* property = icalcomponent_get_first_property(observance, ICAL_ANY_PROPERTY);
             property != nullptr; property = icalcomponent_get_next_property(observance, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind propertyKind = icalproperty_isa(property);
            if (propertyKind == ICAL_RDATE_PROPERTY && ++dates > maxObservances) {
                return "an observance has more than " + std::to_string(maxObservances) + " RDATEs";
            }
            if (propertyKind == ICAL_RRULE_PROPERTY) {
                icalvalue* value = icalproperty_get_value(property);
                if (value != nullptr && icalvalue_isa(value) == ICAL_RECUR_VALUE &&
                    changesPerYear(icalvalue_get_recur(value)) > maxChangesPerYear) {
                    return std::string("an observance's rule changes the offset too often");
                }
            }
        }
    }
    if (observances == 0) {
        return std::string("it has no STANDARD or DAYLIGHT observance");
    }
    return std::nullopt;
}

// Whether the definition goes on changing the offset for ever (a rule without an end), rather
// than listing the changes of some years only: a generator that writes only the years around
// its events leaves every later time on the offset of the last change it wrote.
bool reachesEveryYear(icalcomponent* vtimezone) {
    for (icalcomponent* observance = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT);
         observance != nullptr; observance = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        for (icalproperty* property = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY);
             property != nullptr; property = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
            icalvalue* value = icalproperty_get_value(property);
            if (value == nullptr || icalvalue_isa(value) != ICAL_RECUR_VALUE) {
                continue;
            }
            const icalrecurrencetype rule = icalvalue_get_recur(value);
            if (icaltime_is_null_time(rule.until) && rule.count == 0) {
                return true;
            }
        }
    }
    return false;
}

std::shared_ptr<const icaltimezone> unowned(icaltimezone* zone) {
    return zone == nullptr ? nullptr : std::shared_ptr<const icaltimezone>(zone, [](const icaltimezone*) {});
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
    if (c.database.size() >= maxDatabaseNames) {
        std::erase_if(c.database, [](const auto& entry) { return entry.second == nullptr; });
    }
    c.database.emplace(tzid, zone);
    return zone;
}

std::shared_ptr<const icaltimezone> fromComponent(icalcomponent* vtimezone, const Warning& warn) {
    const char* tzidText = tzidOf(vtimezone);
    if (tzidText == nullptr) {
        return nullptr;
    }
    const std::string tzid = tzidText;
    if (const auto problem = problemOf(vtimezone)) {
        icaltimezone* fallback = fromDatabase(tzid);
        if (warn) {
            warn("the time zone \"" + tzid + "\" of a file is not used as written (" + *problem +
                 "): " + (fallback != nullptr ? "using the zone database's" : "its times are read as floating"));
        }
        return unowned(fallback);
    }
    if (!reachesEveryYear(vtimezone)) {
        // Only some years' changes: the zone database knows the others, when it knows the zone.
        if (icaltimezone* database = fromDatabase(tzid)) {
            return unowned(database);
        }
    }
    const std::size_t key = contentKey(vtimezone);
    Cache& c = cache();
    {
        const std::lock_guard lock(c.mutex);
        if (const auto found = c.components.find(key); found != c.components.end()) {
            if (auto shared = found->second.lock()) {
                return shared;
            }
        }
    }
    ZonePtr zone(icaltimezone_new());
    ComponentPtr copy(icalcomponent_new_clone(vtimezone));
    if (zone == nullptr || copy == nullptr || icaltimezone_set_component(zone.get(), copy.get()) == 0) {
        return unowned(fromDatabase(tzid));
    }
    (void)copy.release(); // the zone owns it now
    expandChanges(zone.get());
    std::shared_ptr<const icaltimezone> shared(
        zone.release(), [](const icaltimezone* owned) { icaltimezone_free(const_cast<icaltimezone*>(owned), 1); });
    const std::lock_guard lock(c.mutex);
    auto& slot = c.components[key];
    if (auto existing = slot.lock()) {
        return existing; // made by another thread meanwhile
    }
    slot = shared;
    if (c.components.size() > 64 && c.components.size() % 64 == 0) {
        std::erase_if(c.components, [](const auto& entry) { return entry.second.expired(); });
    }
    return shared;
}

Text ianaName(const std::string& tzid) {
    icaltimezone* zone = fromDatabase(tzid);
    std::string_view name = tzid;
    if (zone == utc()) {
        name = "UTC";
    } else if (zone != nullptr) {
        if (const char* location = icaltimezone_get_location(zone); location != nullptr && *location != '\0') {
            name = location;
        }
    }
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    if (const auto found = c.names.find(name); found != c.names.end()) {
        return found->second;
    }
    if (c.names.size() >= maxDatabaseNames) {
        c.names.clear(); // texts handed out stay valid: each holder shares its own
    }
    return c.names.emplace(std::string(name), Text(name)).first->second;
}

} // namespace vantor::store::zones
