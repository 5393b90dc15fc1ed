#pragma once

#include <optional>
#include <string_view>

namespace vantor {

// The view in which the calendar application shows a date. Raw values "day" and "month".
enum class CalendarViewMode { day, month };

constexpr std::string_view rawValue(CalendarViewMode mode) { return mode == CalendarViewMode::day ? "day" : "month"; }

// The mode with that raw value; none for any other text.
constexpr std::optional<CalendarViewMode> calendarViewMode(std::string_view raw) {
    for (const auto mode : {CalendarViewMode::day, CalendarViewMode::month}) {
        if (rawValue(mode) == raw) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace vantor
