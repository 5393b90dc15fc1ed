#include "core/update/BuildInfo.h"

namespace vantor::buildInfo {

const std::string& shortVersionString() {
    static const std::string text = VANTOR_SHORT_VERSION;
    return text;
}

// The compiler's own forms of these two macros are exactly the forms wanted here.
const std::string& buildDate() {
    static const std::string text = __DATE__;
    return text;
}

const std::string& buildTime() {
    static const std::string text = __TIME__;
    return text;
}

const std::string& appVersion() {
    static const std::string text = "v" + shortVersionString();
    return text;
}

} // namespace vantor::buildInfo
