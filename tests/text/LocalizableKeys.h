#pragma once

// Every key of the table "Localizable" with its English text, as the code passes them.

#include <array>
#include <string_view>
#include <utility>

namespace vantor::testing {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 46> localizableKeys{{
    {"quit", "Quit"},
    {"search", "Search"},
    {"event_action.accept", "Accept"},
    {"event_action.decline", "Decline"},
    {"event_action.maybe", "Maybe"},
    {"event_action.open", "Open"},
    {"event_action.skip", "Skip"},
    {"event_details.participant.me", "me"},
    {"event_details.participant.organizer", "organizer"},
    {"event_status.accepted", "Accepted"},
    {"event_status.declined", "Declined"},
    {"event_status.label", "my status:"},
    {"event_status.maybe", "Maybe"},
    {"event_status.pending", "Pending"},
    {"formatter.date.all_day", "All day"},
    {"formatter.date.today", "Today"},
    {"reminder.options.button", "Options"},
    {"reminder.options.complete", "Complete"},
    {"settings.calendar", "Calendar"},
    {"settings.events", "Events"},
    {"settings.menu_bar", "Menu Bar"},
    {"settings.next_event", "Next Event"},
    {"settings.title", "Preferences"},
    {"settings.transparency", "Transparency"},
    {"settings.calendar.preserve_selected_date", "Preserve selected date on hide"},
    {"settings.calendar.show_declined_events", "Show declined events"},
    {"settings.calendar.show_declined_events_tooltip", "This only works if it is also enabled in the native Calendar app."},
    {"settings.calendar.show_week_numbers", "Show week numbers"},
    {"settings.events.finished", "Finished"},
    {"settings.events.finished.fade", "Fade"},
    {"settings.events.finished.hide", "Hide"},
    {"settings.menu_bar.auto_launch", "Launch at login"},
    {"settings.menu_bar.date_format_custom", "Custom"},
    {"settings.menu_bar.next_event_detect_notch", "Shorten if 'notch' is present"},
    {"settings.menu_bar.show_background", "Show opaque background"},
    {"settings.menu_bar.show_date", "Show date"},
    {"settings.menu_bar.show_icon", "Show icon"},
    {"settings.menu_bar.show_next_event", "Show next event"},
    {"settings.tab.about", "About"},
    {"settings.tab.calendars", "Calendars"},
    {"settings.tab.general", "General"},
    {"formatter.date.relative.in", "in %@"},
    {"formatter.date.relative.ago", "%@ ago"},
    {"formatter.date.relative.left", "%@ left"},
    {"new_version", "New version available: %@"},
    {"reminder.options.remind", "Remind %@"},
}};

} // namespace vantor::testing
