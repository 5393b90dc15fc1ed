#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/dates/Calendar.h"
#include "core/model/TimeZone.h"

namespace vantor {

// Where the system's locale and time zone are read from; tests give their own.
struct SystemEnvironment {
    // The value of an environment variable, or none when it is not set.
    std::function<std::optional<std::string>(const std::string& name)> variable;
    std::filesystem::path localtime = "/etc/localtime";
    std::filesystem::path timezoneFile = "/etc/timezone";

    // The running process's environment and the system's zone files.
    static SystemEnvironment process();
};

// The user's locale for dates: LC_ALL, else LC_TIME, else LANG, without encoding and
// modifier ("de_DE.UTF-8@euro" gives "de_DE"); "C", "POSIX" or nothing gives "en_US_POSIX".
std::string systemLocale(const SystemEnvironment& environment);

// The system's zone: TZ (":Europe/Berlin", "Europe/Berlin" or a path into the zone database),
// else the zone that /etc/localtime links to, else /etc/timezone, else UTC.
TimeZone systemTimeZone(const SystemEnvironment& environment);

// The user's current calendar, following changes of locale and time zone: each read checks
// the environment and the zone link (a few system calls) and builds a new calendar only when
// something changed. Safe to read from any thread.
class CurrentCalendar {
public:
    explicit CurrentCalendar(SystemEnvironment environment);

    // The one instance over the process's own environment.
    static std::shared_ptr<const CurrentCalendar> system();

    Calendar calendar() const;

private:
    std::string fingerprint() const;

    SystemEnvironment environment_;
    mutable std::mutex mutex_;
    mutable std::string fingerprint_;
    mutable std::optional<Calendar> calendar_;
};

} // namespace vantor
