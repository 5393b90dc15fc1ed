#pragma once

#include <memory>
#include <string>

#include "core/values/Text.h"
#include "platform/eventstore/internal/Ical.h"
#include "platform/eventstore/internal/Warning.h"

namespace vantor::store {

// Time zones, each resolved once per process and shared: libical re-expands a zone's rules
// for every new zone object, so equal zones must be the same object. Thread-safe.
namespace zones {

icaltimezone* utc();

// The zone database's zone for a TZID ("Europe/Berlin", a prefixed form such as
// "/mozilla.org/20050126_1/Europe/Berlin", or a Windows name such as "W. Europe Standard
// Time"); null when the database has none.
icaltimezone* fromDatabase(const std::string& tzid);

// The zone a VTIMEZONE component describes, shared with every component of equal content for
// as long as one file uses it. A VTIMEZONE that is broken, or whose rules would take too long
// to expand, gives the zone database's zone for its TZID, else null (its times are then
// floating); `warn` says so. A VTIMEZONE that lists the changes of some years only, without a
// rule that goes on, gives the zone database's zone for its TZID when there is one. Null when
// the component has no TZID.
std::shared_ptr<const icaltimezone> fromComponent(icalcomponent* vtimezone, const Warning& warn);

// The IANA name for a TZID when the zone database knows it, else the TZID itself. Equal
// names are one shared text, however many events name them.
Text ianaName(const std::string& tzid);

} // namespace zones
} // namespace vantor::store
