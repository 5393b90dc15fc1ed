#pragma once

#include <string_view>

namespace vantor {

// One notification: its name and, optionally, the object that posted it.
struct Notification {
    std::string_view name;
    const void* sender = nullptr;
};

// The names the application's sources post.
namespace notifications {
inline constexpr std::string_view currentLocaleDidChange = "CurrentLocaleDidChange";
inline constexpr std::string_view calendarDayChanged = "CalendarDayChanged";
inline constexpr std::string_view eventStoreChanged = "EventStoreChanged";
inline constexpr std::string_view windowDidChangeScreen = "WindowDidChangeScreen";
inline constexpr std::string_view workspaceDidWake = "WorkspaceDidWake";
} // namespace notifications

} // namespace vantor
