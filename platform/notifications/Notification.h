#pragma once

#include <string>
#include <string_view>

namespace vantor {

// One notification: its name and, optionally, the object that posted it. The name is owned:
// a notification may be delivered on another thread after the poster's string is gone.
struct Notification {
    Notification(std::string_view name_, const void* sender_ = nullptr) // NOLINT: made from a name
          :
          name(name_),
          sender(sender_) {}

    std::string name;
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
