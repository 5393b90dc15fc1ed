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
// Why the text cannot stand as a version's name, in words for the console ("the name is
// longer than 32 characters"); none when it can.
std::optional<std::string> whyNoVersionName(std::string_view text);

// The update service's answer, read.
struct UpdateAnswer {
    // The latest version's name: the answer is a JSON object whose member "name" is a
    // string that can stand as a version's name (see isVersionName). None when it is not.
    std::optional<std::string> latestName;
    // Why the answer was refused, for the console: the body is no JSON document, a lone
    // JSON value, or names a version that cannot be shown. None for an answer that names
    // a version, and for an array or an object without a string "name", which are ignored
    // without a word.
    std::optional<std::string> error;
};

UpdateAnswer readUpdateAnswer(std::string_view body);

} // namespace vantor
