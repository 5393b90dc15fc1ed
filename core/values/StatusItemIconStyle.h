#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vantor {

// How the main status item's icon is drawn. Stored by its raw value text.
enum class StatusItemIconStyle { calendar, date, dayOfWeek };

inline constexpr std::array<StatusItemIconStyle, 3> allStatusItemIconStyles{
    StatusItemIconStyle::calendar, StatusItemIconStyle::date, StatusItemIconStyle::dayOfWeek};

// "calendar", "date" or "dayOfWeek".
constexpr std::string_view rawValue(StatusItemIconStyle style) {
    switch (style) {
    case StatusItemIconStyle::calendar:
        return "calendar";
    case StatusItemIconStyle::date:
        return "date";
    case StatusItemIconStyle::dayOfWeek:
        return "dayOfWeek";
    }
    return "calendar";
}

// The style with that raw value; nothing for any other text.
constexpr std::optional<StatusItemIconStyle> statusItemIconStyle(std::string_view raw) {
    for (const auto style : allStatusItemIconStyles) {
        if (rawValue(style) == raw) return style;
    }
    return std::nullopt;
}

} // namespace vantor
