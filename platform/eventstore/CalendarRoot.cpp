#include "platform/eventstore/CalendarRoot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vantor::store {
namespace {

std::optional<std::string> nonEmpty(const EnvironmentReader& environment, const std::string& name) {
    auto value = environment(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str()); // NOLINT(concurrency-mt-unsafe): read only
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::filesystem::path calendarRoot(const EnvironmentReader& environment) {
    if (auto dir = nonEmpty(environment, "VANTOR_CALENDAR_DIR")) {
        return *dir;
    }
    if (auto dataHome = nonEmpty(environment, "XDG_DATA_HOME")) {
        return std::filesystem::path(*dataHome) / "calendars";
    }
    const std::filesystem::path home = nonEmpty(environment, "HOME").value_or("");
    return home / ".local" / "share" / "calendars";
}

AccessResult accessToRoot(const std::filesystem::path& root) {
    struct stat info {};
    const std::string where = " (" + root.string() + ")";
    if (::stat(root.c_str(), &info) != 0) {
        return {false, AccessResult::Denial::missing, "The calendar folder does not exist" + where};
    }
    if (!S_ISDIR(info.st_mode)) {
        return {false, AccessResult::Denial::notAFolder, "The calendar folder is not a folder" + where};
    }
    if (::access(root.c_str(), R_OK | X_OK) != 0) {
        return {false, AccessResult::Denial::noPermission, "The calendar folder may not be read" + where};
    }
    return {true, AccessResult::Denial::none, {}};
}

} // namespace vantor::store
