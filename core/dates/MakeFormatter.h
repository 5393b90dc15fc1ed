#pragma once

#include "core/dates/Calendar.h"

namespace vantor {

// A new formatter of the given type (DateFormatter, DateIntervalFormatter) set to the
// calendar, the calendar's locale and the calendar's time zone.
template <class Formatter>
Formatter makeFormatter(const Calendar& calendar) {
    Formatter formatter;
    formatter.setCalendar(calendar);
    formatter.setLocale(calendar.locale());
    formatter.setTimeZone(calendar.timeZone());
    return formatter;
}

} // namespace vantor
