#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/dates/SystemCalendar.h"
#include "core/values/TimePoint.h"
#include "platform/notifications/NotificationCenter.h"

namespace vantor {

// Posts the desktop's calendar-day and zone notifications into the notification centre, from
// a thread of its own:
// - `calendarDayChanged` at the next local midnight, by a wall-clock timer (timerfd) that is
//   armed again when it fires, when the system clock is set (TFD_TIMER_CANCEL_ON_SET) and when
//   the zone changes; also when setting the clock or changing the zone moved to another day;
// - `currentLocaleDidChange` when the system's zone or the locale changed: the zone link and
//   file (/etc/localtime, /etc/timezone) are watched, and the zone and locale variables are
//   read again on each of these events.
class DayAndZoneWatcher {
public:
    using Clock = std::function<TimePoint()>;

    // The environment says where the zone files are (tests give their own); the clock is the
    // wall clock the timer follows.
    DayAndZoneWatcher(const NotificationCenter& center, SystemEnvironment environment = SystemEnvironment::process(),
                      Clock clock = now);
    ~DayAndZoneWatcher();
    DayAndZoneWatcher(const DayAndZoneWatcher&) = delete;
    DayAndZoneWatcher& operator=(const DayAndZoneWatcher&) = delete;

    // The instant the day-change timer is armed for: the next local midnight.
    TimePoint armedFor() const;

    static TimePoint now();
    // The next local midnight after `now` in the calendar.
    static TimePoint nextMidnight(const Calendar& calendar, TimePoint now);

private:
    struct State;
    void run();

    std::unique_ptr<State> state_;
    std::thread thread_;
};

} // namespace vantor
