#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Whether the text (UTF-8) can stand as a version's name in a notice: 1 to 32 characters,
// each one that shows as itself (no control or format characters, no line breaks, no
// private or unassigned code points), no markup characters ('<', '>', '&', which some
// notification servers read as markup), and no white space at either end. Any such name
// may be announced ("v2.1", "v99.0-beta1", "2.1").
bool isVersionName(std::string_view text);

// The update service's answer, read.
struct UpdateAnswer {
    // The latest version's name: the answer is a JSON object whose member "name" is a
    // string that can stand as a version's name (see isVersionName). None when it is not, which is no error.
    std::optional<std::string> latestName;
    // Why the body is no JSON document at all; none when it is one.
    std::optional<std::string> error;
};

UpdateAnswer readUpdateAnswer(std::string_view body);

} // namespace vantor
