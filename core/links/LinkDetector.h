#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/model/Url.h"

namespace vantor {

// One link found in free text: where it is (in bytes of the UTF-8 text) and its URL.
struct DetectedLink {
    std::size_t offset;
    std::size_t length;
    Url url;

    friend bool operator==(const DetectedLink&, const DetectedLink&) = default;
};

// The links in a UTF-8 text, in text order: a scheme followed by "://" and the URL
// characters after it, or a bare web address ("example.com/path?x=https://...") that runs
// into such a scheme, which becomes an "http" link. Trailing sentence punctuation and
// unbalanced closing brackets are not part of a link, except in a link written in angle
// brackets ("<https://...>"), which runs to the closing bracket. A link ends at a character outside
// ASCII; one that goes on with a letter or digit outside ASCII is not reported at all.
// Links without "://" in them (bare host names, e-mail addresses) are not reported.
std::vector<DetectedLink> detectLinks(std::string_view text);

} // namespace vantor
