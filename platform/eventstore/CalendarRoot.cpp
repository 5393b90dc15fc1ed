#include "platform/eventstore/CalendarRoot.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace vantor::store {
namespace {

std::optional<std::string> nonEmpty(const EnvironmentReader& environment, const std::string& name) {
    auto value = environment(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "Europe/Berlin" from ".../zoneinfo/Europe/Berlin"; empty when the path names no zone file.
std::string zoneFromPath(const std::string& path) {
    static constexpr std::string_view marker = "zoneinfo/";
    const auto at = path.rfind(marker);
    return at == std::string::npos ? std::string() : path.substr(at + marker.size());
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

std::string systemTimeZone(const EnvironmentReader& environment) {
    if (auto tz = nonEmpty(environment, "TZ")) {
        std::string name = *tz;
        if (name.starts_with(':')) {
            name.erase(0, 1);
        }
        if (name.starts_with('/')) {
            name = zoneFromPath(name);
        }
        if (!name.empty()) {
            return name;
        }
    }
    if (std::ifstream file("/etc/timezone"); file) {
        std::string line;
        std::getline(file, line);
        if (line = trimmed(line); !line.empty()) {
            return line;
        }
    }
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        if (auto name = zoneFromPath(target.string()); !name.empty()) {
            return name;
        }
    }
    return "UTC";
}

} // namespace vantor::store
