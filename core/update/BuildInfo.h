#pragma once

#include <string>

namespace vantor::buildInfo {

// The program's short version, e.g. "0.1.0", fixed when it is built.
const std::string& shortVersionString();
// The day the program was built: "Mmm dd yyyy" (11 characters, English month abbreviation,
// day padded on the left with a space).
const std::string& buildDate();
// The time the program was built: "hh:mm:ss" (8 characters, 24-hour clock).
const std::string& buildTime();
// "v" directly followed by the short version, the running version's name.
const std::string& appVersion();

} // namespace vantor::buildInfo
