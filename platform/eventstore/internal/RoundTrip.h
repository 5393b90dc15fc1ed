#pragma once

#include <optional>
#include <string>

namespace vantor::store {

// Something of a calendar object that writing it anew would lose.
struct Loss {
    std::string where; // by where it stands, for example "VCALENDAR/VTODO/X-THING"
    std::string plain; // in words for the user, for example: a section "X-THING"
};

// What of `original` is missing from `rewritten`, the same calendar object written back: a
// component, a property, one value of a list such as CATEGORIES, or the value of an extension
// ("X-") or of GEO, which must come back byte for byte. None when everything survived. Other
// values are not compared, so that a time or a duration written in another form does not count
// as a loss.
std::optional<Loss> firstLoss(const std::string& original, const std::string& rewritten);

} // namespace vantor::store
