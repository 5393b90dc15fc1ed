#include "core/dates/SystemCalendar.h"

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include "core/dates/TimeZones.h"

namespace vantor {
namespace {

std::optional<std::string> nonEmptyVariable(const SystemEnvironment& environment, const std::string& name) {
    auto value = environment.variable ? environment.variable(name) : std::nullopt;
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

// "…/zoneinfo/Europe/Berlin" (also under "posix/" or "right/") gives "Europe/Berlin".
std::optional<std::string> zoneFromPath(const std::string& path) {
    static const std::string marker = "zoneinfo/";
    const std::size_t at = path.rfind(marker);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::string name = path.substr(at + marker.size());
    for (const std::string prefix : {"posix/", "right/"}) {
        if (name.starts_with(prefix)) {
            name.erase(0, prefix.size());
        }
    }
    return name;
}

std::optional<TimeZone> knownZone(const std::optional<std::string>& name) {
    if (name && isKnownTimeZone(TimeZone{*name})) {
        return TimeZone{*name};
    }
    return std::nullopt;
}

std::optional<std::string> linkTarget(const std::filesystem::path& path) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(path, error);
    if (error) {
        return std::nullopt;
    }
    return target.string();
}

std::optional<std::string> firstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::nullopt;
    }
    return line;
}

std::optional<TimeZone> zoneFromVariable(const std::string& value) {
    const std::string name = value.starts_with(':') ? value.substr(1) : value;
    if (name.starts_with('/')) {
        return knownZone(zoneFromPath(name));
    }
    return knownZone(name);
}

} // namespace

SystemEnvironment SystemEnvironment::process() {
    SystemEnvironment environment;
    environment.variable = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    return environment;
}

std::string systemLocale(const SystemEnvironment& environment) {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (auto value = nonEmptyVariable(environment, name)) {
            const std::string locale = value->substr(0, value->find_first_of(".@"));
            if (locale.empty() || locale == "C" || locale == "POSIX") {
                return "en_US_POSIX";
            }
            return locale;
        }
    }
    return "en_US_POSIX";
}

TimeZone systemTimeZone(const SystemEnvironment& environment) {
    if (auto value = nonEmptyVariable(environment, "TZ")) {
        if (auto zone = zoneFromVariable(*value)) {
            return *zone;
        }
    }
    if (auto target = linkTarget(environment.localtime)) {
        if (auto zone = knownZone(zoneFromPath(*target))) {
            return *zone;
        }
    }
    if (auto zone = knownZone(firstLine(environment.timezoneFile))) {
        return *zone;
    }
    return TimeZone{"UTC"};
}

CurrentCalendar::CurrentCalendar(SystemEnvironment environment, CalendarRechecks rechecks) :
      environment_(std::move(environment)), rechecks_(std::move(rechecks)) {}

std::shared_ptr<const CurrentCalendar> CurrentCalendar::system() {
    static const auto instance = std::make_shared<const CurrentCalendar>(
        SystemEnvironment::process(), CalendarRechecks{.interval = systemRecheckInterval});
    return instance;
}

std::string CurrentCalendar::fingerprint() const {
    std::string result;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG", "TZ"}) {
        result += nonEmptyVariable(environment_, name).value_or("") + '\n';
    }
    result += linkTarget(environment_.localtime).value_or("") + '\n';
    struct stat info {};
    if (::stat(environment_.localtime.c_str(), &info) == 0) {
        result += std::to_string(info.st_ino) + ':' + std::to_string(info.st_mtim.tv_sec) + ':' +
                  std::to_string(info.st_mtim.tv_nsec);
    }
    return result;
}

Calendar CurrentCalendar::calendar() const {
    const auto now = rechecks_.clock();
    std::uint64_t recheck = 0;
    {
        const std::lock_guard lock(mutex_);
        if (calendar_ && lookedAtRecheck_ == recheckCount_ && now - lookedAt_ < rechecks_.interval) {
            return *calendar_;
        }
        recheck = recheckCount_;
    }
    std::string seen = fingerprint();
    const std::lock_guard lock(mutex_);
    if (!calendar_ || seen != fingerprint_) {
        calendar_ = Calendar::forLocale(systemLocale(environment_), systemTimeZone(environment_));
        fingerprint_ = std::move(seen);
    }
    lookedAt_ = now;
    lookedAtRecheck_ = recheck;
    return *calendar_;
}

void CurrentCalendar::recheck() const {
    const std::lock_guard lock(mutex_);
    ++recheckCount_;
}

} // namespace vantor
