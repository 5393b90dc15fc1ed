#pragma once

#include <stdexcept>
#include <string>

#include "core/dates/Calendar.h"
#include "core/dates/DateComponents.h"
#include "core/values/TimePoint.h"

namespace vantor::testing {

inline Calendar gregorian(const std::string& locale, const std::string& zone) {
    return Calendar::make("gregorian", locale, TimeZone{zone});
}

// The wall time in the calendar's own zone (its own year numbering).
inline TimePoint at(const Calendar& calendar, int year, int month, int day, int hour = 0, int minute = 0,
                    int second = 0) {
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    const auto date = calendar.date(c);
    if (!date) {
        throw std::runtime_error("test date cannot be formed");
    }
    return *date;
}

inline TimePoint utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    const sys_days d = year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                      std::chrono::day(static_cast<unsigned>(day))};
    return time_point_cast<milliseconds>(d + hours(hour) + minutes(minute) + seconds(second));
}

} // namespace vantor::testing
