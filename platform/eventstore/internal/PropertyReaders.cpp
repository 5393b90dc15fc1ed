#include "platform/eventstore/internal/PropertyReaders.h"

#include <strings.h>

#include <algorithm>

#include "platform/eventstore/internal/CalendarMetadata.h"
#include "platform/eventstore/internal/UserAttendee.h"
#include "platform/eventstore/internal/Zones.h"

namespace vantor::store {
namespace {

const char* tzidOf(icalproperty* property) {
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return parameter == nullptr ? nullptr : icalparameter_get_tzid(parameter);
}

StoreAttendee attendeeFrom(icalproperty* property, const char* address, ParticipantStatus fallback,
                           const std::vector<std::string>& userAddresses) {
    StoreAttendee attendee;
    attendee.url = address;
    if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER)) {
        if (const char* name = icalparameter_get_cn(cn)) {
            attendee.name = name;
        }
    }
    attendee.participantStatus = participantStatus(property).value_or(fallback);
    attendee.isCurrentUser = namesUser(property, userAddresses);
    return attendee;
}

} // namespace

void FileZones::add(const FileZones& other) {
    insert(other.begin(), other.end());
    if (floating == nullptr) {
        floating = other.floating;
    }
    owners.insert(owners.end(), other.owners.begin(), other.owners.end());
}

FileZones fileZones(icalcomponent* calendar, const Warning& warn) {
    FileZones zones;
    for (icalcomponent* vtimezone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         vtimezone != nullptr; vtimezone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
        if (tzid == nullptr || icalproperty_get_tzid(tzid) == nullptr) {
            continue;
        }
        if (auto zone = zones::fromComponent(vtimezone, warn)) {
            zones.emplace(icalproperty_get_tzid(tzid), zone.get());
            zones.owners.push_back(std::move(zone));
        }
    }
    for (icalproperty* property = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); property != nullptr;
         property = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(property);
        const char* value = icalproperty_get_x(property);
        if (name != nullptr && value != nullptr && strcasecmp(name, "X-WR-TIMEZONE") == 0) {
            const auto known = zones.find(value);
            zones.floating = known != zones.end() ? known->second : zones::fromDatabase(value);
            if (zones.floating == nullptr && warn) {
                warn(std::string("ignoring the unknown X-WR-TIMEZONE \"") + value +
                     "\": floating times are in your zone");
            }
            break;
        }
    }
    return zones;
}

TimeSpec timeSpec(icalproperty* property, icaltimetype value, const FileZones& zones) {
    const icaltimezone* zone = nullptr;
    if (icaltime_is_utc(value)) {
        zone = zones::utc();
    } else if (const char* tzid = tzidOf(property); tzid != nullptr && value.is_date == 0) {
        const auto found = zones.find(tzid);
        zone = found != zones.end() ? found->second : zones::fromDatabase(tzid);
    }
    if (zone == nullptr && value.is_date == 0) {
        zone = zones.floating;
    }
    return TimeSpec(value, zone);
}

std::optional<TimeSpec> timeSpecOf(icalproperty* property, const FileZones& zones) {
    icalvalue* value = valueOfKind(property, {ICAL_DATETIME_VALUE, ICAL_DATE_VALUE});
    if (value == nullptr) {
        return std::nullopt;
    }
    const icaltimetype time = icalvalue_get_datetime(value);
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) {
        return std::nullopt;
    }
    return timeSpec(property, time, zones);
}

std::optional<std::string> reportedZone(icalproperty* property, const TimeSpec& spec) {
    if (spec.isDate || spec.zone == nullptr) {
        return std::nullopt;
    }
    if (spec.zone == zones::utc()) {
        return "UTC";
    }
    const char* tzid = tzidOf(property);
    return tzid == nullptr ? std::nullopt : std::optional<std::string>(zones::ianaName(tzid).str());
}

std::optional<Text> itemZone(icalproperty* property, const TimeSpec& spec) {
    const char* tzid = tzidOf(property);
    if (spec.isDate || spec.zone == nullptr || tzid == nullptr) {
        return std::nullopt;
    }
    return zones::ianaName(tzid);
}

std::optional<std::string> textProperty(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (property == nullptr) {
        return std::nullopt;
    }
    icalvalue* value = icalproperty_get_value(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    const char* text = nullptr;
    if (icalvalue_isa(value) == ICAL_TEXT_VALUE) {
        text = icalvalue_get_text(value);
    } else if (icalvalue_isa(value) == ICAL_URI_VALUE) {
        text = icalvalue_get_uri(value);
    } else {
        // A value written with another VALUE type: its text as written.
        char* written = icalvalue_as_ical_string_r(value);
        std::optional<std::string> result;
        if (written != nullptr) {
            result = written;
        }
        icalmemory_free_buffer(written);
        return result;
    }
    return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

icalvalue* valueOfKind(icalproperty* property, std::initializer_list<icalvalue_kind> kinds) {
    icalvalue* value = property == nullptr ? nullptr : icalproperty_get_value(property);
    if (value == nullptr) {
        return nullptr;
    }
    const icalvalue_kind kind = icalvalue_isa(value);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end() ? value : nullptr;
}

std::optional<std::vector<StoreAttendee>> attendees(icalcomponent* component,
                                                    const std::vector<std::string>& userAddresses) {
    std::optional<std::vector<StoreAttendee>> result;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY);
         property != nullptr; property = icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY)) {
        icalvalue* value = valueOfKind(property, {ICAL_CALADDRESS_VALUE});
        const char* address = value == nullptr ? nullptr : icalvalue_get_caladdress(value);
        if (address == nullptr) {
            continue;
        }
        if (!result) {
            result.emplace();
        }
        result->push_back(attendeeFrom(property, address, ParticipantStatus::pending, userAddresses));
    }
    return result;
}

std::optional<StoreAttendee> organizer(icalcomponent* component, const std::vector<std::string>& userAddresses) {
    icalproperty* property = icalcomponent_get_first_property(component, ICAL_ORGANIZER_PROPERTY);
    icalvalue* value = valueOfKind(property, {ICAL_CALADDRESS_VALUE});
    const char* address = value == nullptr ? nullptr : icalvalue_get_caladdress(value);
    if (address == nullptr) {
        return std::nullopt;
    }
    return attendeeFrom(property, address, ParticipantStatus::unknown, userAddresses);
}

std::optional<ParticipantStatus> participantStatus(icalproperty* property) {
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER);
    if (parameter == nullptr) {
        return std::nullopt;
    }
    switch (icalparameter_get_partstat(parameter)) {
    case ICAL_PARTSTAT_NEEDSACTION:
        return ParticipantStatus::pending;
    case ICAL_PARTSTAT_ACCEPTED:
        return ParticipantStatus::accepted;
    case ICAL_PARTSTAT_DECLINED:
        return ParticipantStatus::declined;
    case ICAL_PARTSTAT_TENTATIVE:
        return ParticipantStatus::tentative;
    case ICAL_PARTSTAT_DELEGATED:
        return ParticipantStatus::delegated;
    case ICAL_PARTSTAT_COMPLETED:
        return ParticipantStatus::completed;
    case ICAL_PARTSTAT_INPROCESS:
        return ParticipantStatus::inProcess;
    default:
        return ParticipantStatus::unknown;
    }
}

icalparameter_partstat partstatFor(ParticipantStatus status) {
    switch (status) {
    case ParticipantStatus::pending:
        return ICAL_PARTSTAT_NEEDSACTION;
    case ParticipantStatus::accepted:
        return ICAL_PARTSTAT_ACCEPTED;
    case ParticipantStatus::declined:
        return ICAL_PARTSTAT_DECLINED;
    case ParticipantStatus::tentative:
        return ICAL_PARTSTAT_TENTATIVE;
    case ParticipantStatus::delegated:
        return ICAL_PARTSTAT_DELEGATED;
    case ParticipantStatus::completed:
        return ICAL_PARTSTAT_COMPLETED;
    case ParticipantStatus::inProcess:
        return ICAL_PARTSTAT_INPROCESS;
    case ParticipantStatus::unknown:
        break;
    }
    return ICAL_PARTSTAT_NONE;
}

bool isUserAddress(const std::vector<std::string>& userAddresses, const char* address) {
    if (address == nullptr || userAddresses.empty()) {
        return false;
    }
    const std::string normalized = normalizedAddress(address);
    return std::find(userAddresses.begin(), userAddresses.end(), normalized) != userAddresses.end();
}

} // namespace vantor::store
