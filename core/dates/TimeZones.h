#pragma once

#include <optional>
#include <string>

#include "core/model/TimeZone.h"
#include "core/values/TimePoint.h"

namespace vantor {

// Whether the time-zone database knows the zone's identifier.
bool isKnownTimeZone(const TimeZone& zone);

// The zone's short name at `date` as English texts write it ("EST", "EDT", "GMT+1",
// "GMT+5:30"); none for a zone the database does not know.
std::optional<std::string> abbreviation(const TimeZone& zone, TimePoint date);

// Whether the two name the same zone of the database: "UTC" and "Etc/UTC", or a link name
// ("Asia/Calcutta") and its target ("Asia/Kolkata"). Unknown names are equal only to themselves.
bool isSameTimeZone(const TimeZone& a, const TimeZone& b);

} // namespace vantor
