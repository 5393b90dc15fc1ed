#pragma once

#include <optional>
#include <string>

namespace vantor::store {

// What of `original` is missing from `rewritten`, the same calendar object as libical writes
// it back: a component, a property, or one value of a list such as CATEGORIES, named by where
// it stands (for example "VCALENDAR/VTODO/X-THING"). None when everything survived. Values are
// compared only where libical keeps them as they are, so that its own reformatting of a time or
// a duration does not count as a loss.
std::optional<std::string> firstLoss(const std::string& original, const std::string& rewritten);

} // namespace vantor::store
