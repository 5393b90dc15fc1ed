#pragma once

#include <optional>
#include <string>

namespace vantor {

// The IANA zone ("Europe/Berlin") for a Windows zone name ("W. Europe Standard Time"), as
// the Unicode zone data maps them; none for a name it does not know.
std::optional<std::string> ianaZoneForWindowsName(const std::string& windowsName);

} // namespace vantor
