#pragma once

#include <string_view>

// The keys of the stored settings in the settings store.
namespace vantor::settingsKey {

inline constexpr std::string_view enabledCalendars = "enabled_calendars";
inline constexpr std::string_view nextEventCalendars = "next_event_calendars";
inline constexpr std::string_view statusItemIconEnabled = "status_item_icon_enabled";
inline constexpr std::string_view statusItemDateEnabled = "status_item_date_enabled";
inline constexpr std::string_view statusItemIconStyle = "status_item_icon_style";
inline constexpr std::string_view statusItemBackgroundEnabled = "status_item_background_enabled";
inline constexpr std::string_view statusItemDateStyle = "status_item_date_style";
inline constexpr std::string_view statusItemDateFormat = "status_item_date_format";
inline constexpr std::string_view showEventStatusItem = "show_event_status_item";
inline constexpr std::string_view eventStatusItemCheckRange = "event_status_item_check_range";
inline constexpr std::string_view eventStatusItemLength = "event_status_item_length";
inline constexpr std::string_view eventStatusItemDetectNotch = "event_status_item_detect_notch";
inline constexpr std::string_view showWeekNumbers = "show_week_numbers";
inline constexpr std::string_view preserveSelectedDate = "preserve_selected_date";
inline constexpr std::string_view showDeclinedEvents = "show_declined_events";
inline constexpr std::string_view showPastEvents = "show_past_events";
inline constexpr std::string_view transparencyLevel = "transparency_level";
inline constexpr std::string_view calendarScaling = "calendar_scaling";
inline constexpr std::string_view highlightedWeekdays = "highlighted_weekdays";
// The update check's: the name last announced (or the running version's once the service
// reported it), and the https addresses of the update service and of the release page.
inline constexpr std::string_view lastCheckedVersion = "last_checked_version";
inline constexpr std::string_view updateServiceAddress = "update_service_address";
inline constexpr std::string_view releasePageAddress = "release_page_address";

} // namespace vantor::settingsKey
