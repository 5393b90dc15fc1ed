#pragma once

#include <string>
#include <vector>

#include "platform/eventstore/internal/Ical.h"

namespace vantor::store {

// Whether an ATTENDEE or ORGANIZER names the user: its calendar address is one of the user's
// (normalised, see normalizedAddress), or, as iCloud writes attendees (a "urn:uuid:" address),
// its EMAIL parameter is.
bool namesUser(icalproperty* property, const std::vector<std::string>& userAddresses);

} // namespace vantor::store
