#pragma once

#include <string_view>

namespace vantor::meeting {

// The web hosts under which the meeting services serve their meeting links. A link is
// a meeting link when its host is one of these or a sub-host of one ("us02web.zoom.us").
inline constexpr std::string_view zoomHost = "zoom.us";
inline constexpr std::string_view teamsHost = "teams.microsoft.com";
inline constexpr std::string_view meetHost = "meet.google.com";
inline constexpr std::string_view hangoutsHost = "hangouts.google.com";

// The path with which each application meeting's links start on its host.
inline constexpr std::string_view zoomPathPrefix = "/j";
inline constexpr std::string_view teamsPathPrefix = "/l/meetup-join";

// The schemes of the desktop applications that open those meetings.
inline constexpr std::string_view zoomAppScheme = "zoommtg://";
inline constexpr std::string_view teamsAppScheme = "msteams://";

} // namespace vantor::meeting
