#pragma once

#include <optional>
#include <string>

namespace vantor::store {

// The first DTSTART, DTEND, DUE or RECURRENCE-ID of an item's text whose value begins with a
// date but is no DATE (YYYYMMDD) or DATE-TIME (YYYYMMDDTHHMMSS, "Z" allowed), as "DTSTART has
// a malformed date-time "...""; none when every one is well formed. libical reads some such values as
// another time without a word ("20270105T13000Z" as 13:00 floating) and drops others, which
// leaves a wrong or zero-length event.
std::optional<std::string> malformedDateTime(const std::string& text);

} // namespace vantor::store
