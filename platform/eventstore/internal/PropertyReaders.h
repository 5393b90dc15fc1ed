#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/eventstore/StoreAttendee.h"
#include "platform/eventstore/internal/ParsedItem.h"
#include "platform/eventstore/internal/Warning.h"

namespace vantor::store {

// The zones of one calendar object's VTIMEZONEs, by TZID, and what keeps them alive.
struct FileZones : std::map<std::string, const icaltimezone*> {
    std::vector<std::shared_ptr<const icaltimezone>> owners;
    // The zone of the file's floating times: its X-WR-TIMEZONE (Google and iCloud exports write
    // it, and the programs that read them go by it); none leaves them in the user's zone.
    const icaltimezone* floating = nullptr;

    // Takes in another object's zones; a TZID already known keeps its zone.
    void add(const FileZones& other);
};

// A VTIMEZONE that is broken or too costly to expand is replaced by the zone database's zone
// for its TZID (see zones::fromComponent), with a warning.
FileZones fileZones(icalcomponent* calendar, const Warning& warn = {});

// A DATE or DATE-TIME value with its zone: the file's VTIMEZONE for its TZID, else the zone
// database's; a TZID that neither knows is read as floating. Floating times are in the
// file's X-WR-TIMEZONE when it names a known zone.
TimeSpec timeSpec(icalproperty* property, icaltimetype value, const FileZones& zones);

// The property's DATE or DATE-TIME value with its zone as timeSpec reads it; none for no
// property, a value of another type, or a null or invalid time.
std::optional<TimeSpec> timeSpecOf(icalproperty* property, const FileZones& zones);

// The zone name to report for a value: IANA name, "UTC", or none for floating times and dates.
std::optional<std::string> reportedZone(icalproperty* property, const TimeSpec& spec);

// The item's own zone as a value gives it: the IANA name of its TZID; none for a date, a
// floating time and a time written in UTC form ("...Z"), which is an encoding of an instant
// and no zone the item was planned in.
std::optional<Text> itemZone(icalproperty* property, const TimeSpec& spec);

std::optional<std::string> textProperty(icalcomponent* component, icalproperty_kind kind);

// The ATTENDEEs (none when there is no ATTENDEE) and the ORGANIZER.
std::optional<std::vector<StoreAttendee>> attendees(icalcomponent* component,
                                                    const std::vector<std::string>& userAddresses);
std::optional<StoreAttendee> organizer(icalcomponent* component, const std::vector<std::string>& userAddresses);

// PARTSTAT as the platform numbers it; none when the property has no PARTSTAT.
std::optional<ParticipantStatus> participantStatus(icalproperty* property);
icalparameter_partstat partstatFor(ParticipantStatus status);

// The property's value when it is of one of these kinds; else null.
icalvalue* valueOfKind(icalproperty* property, std::initializer_list<icalvalue_kind> kinds);

bool isUserAddress(const std::vector<std::string>& userAddresses, const char* address);

} // namespace vantor::store
