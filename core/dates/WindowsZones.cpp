#include "core/dates/WindowsZones.h"

#include <unicode/timezone.h>

namespace vantor {

std::optional<std::string> ianaZoneForWindowsName(const std::string& windowsName) {
    if (windowsName.empty() || windowsName.size() > 128) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString iana;
    icu::TimeZone::getIDForWindowsID(icu::UnicodeString::fromUTF8(windowsName), nullptr, iana, status);
    if (U_FAILURE(status) || iana.isEmpty()) {
        return std::nullopt;
    }
    std::string result;
    return iana.toUTF8String(result);
}

} // namespace vantor
