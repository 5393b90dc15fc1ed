#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Whether the text is a version name as this program writes its own: "v" followed by
// numbers separated by single dots ("v2", "v2.1.3"), at most 32 characters in all.
bool isVersionName(std::string_view text);

// The update service's answer, read.
struct UpdateAnswer {
    // The latest version's name: the answer is a JSON object whose member "name" is a
    // string that is a version name. None when it is not, which is no error.
    std::optional<std::string> latestName;
    // Why the body is no JSON document at all; none when it is one.
    std::optional<std::string> error;
};

UpdateAnswer readUpdateAnswer(std::string_view body);

} // namespace vantor
