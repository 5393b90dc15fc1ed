#pragma once

#include <cstdint>

namespace vantor {

// A field of a calendar date, used for arithmetic, comparison granularity and extraction.
enum class CalendarComponent : std::uint8_t {
    year,
    month,
    weekOfYear,
    weekOfMonth,
    day,
    weekday, // 1 Sunday ... 7 Saturday
    hour,
    minute,
    second,
};

} // namespace vantor
