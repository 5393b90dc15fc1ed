#pragma once

#include <string>

#include "platform/eventstore/internal/Ical.h"

namespace vantor::store {

// Time zones, each resolved once per process and shared: libical re-expands a zone's rules
// for every new zone object, so equal zones must be the same object. Thread-safe.
namespace zones {

icaltimezone* utc();

// The zone database's zone for a TZID ("Europe/Berlin", or a prefixed form such as
// "/mozilla.org/20050126_1/Europe/Berlin"); null when the database has none.
icaltimezone* fromDatabase(const std::string& tzid);

// The zone a VTIMEZONE component describes, shared with every equal component; null when
// the component has no TZID.
icaltimezone* fromComponent(icalcomponent* vtimezone);

// The IANA name for a TZID when the zone database knows it, else the TZID itself.
std::string ianaName(const std::string& tzid);

} // namespace zones
} // namespace vantor::store
