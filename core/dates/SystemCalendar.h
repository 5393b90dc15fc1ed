#pragma once

#include <chrono>
#include <cstdint>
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

// How often a current calendar looks at the environment again.
struct CalendarRechecks {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The least time between two looks; zero looks at every read.
    std::chrono::steady_clock::duration interval{};
    // What the interval is measured on; tests give their own.
    Clock clock = [] { return std::chrono::steady_clock::now(); };
};

// The user's current calendar, following changes of locale and time zone: a read checks the
// environment and the zone link (a few system calls), at most once per recheck interval, and
// builds a new calendar only when something changed. Safe to read from any thread.
class CurrentCalendar {
public:
    explicit CurrentCalendar(SystemEnvironment environment, CalendarRechecks rechecks = {});

    // The one instance over the process's own environment. It looks again at most every
    // `systemRecheckInterval`, and at the next read after `recheck()`.
    static std::shared_ptr<const CurrentCalendar> system();
    static constexpr std::chrono::milliseconds systemRecheckInterval{250};

    Calendar calendar() const;

    // The next read looks at the environment again, however recent the last look: for
    // whoever learns of a change of zone or locale before the interval is over.
    void recheck() const;

private:
    std::string fingerprint() const;

    SystemEnvironment environment_;
    CalendarRechecks rechecks_;
    mutable std::mutex mutex_;
    mutable std::string fingerprint_;
    mutable std::optional<Calendar> calendar_;
    mutable std::chrono::steady_clock::time_point lookedAt_;
    // recheck() calls so far, and how many had been made when the last look began: a look
    // counts as recent only while no recheck came after its start.
    mutable std::uint64_t recheckCount_ = 0;
    mutable std::uint64_t lookedAtRecheck_ = 0;
};

} // namespace vantor
