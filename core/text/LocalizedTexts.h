#pragma once

#include <string>
#include <string_view>

namespace vantor::texts {

// The texts of the strings table "Localizable". Each of these is looked up once, on first use
// (safe when several threads ask first at the same time), and kept for the life of the process.
const std::string& quit(); // "quit", English "Quit"
const std::string& search(); // "search", English "Search"
const std::string& eventActionAccept(); // "event_action.accept", English "Accept"
const std::string& eventActionDecline(); // "event_action.decline", English "Decline"
const std::string& eventActionMaybe(); // "event_action.maybe", English "Maybe"
const std::string& eventActionOpen(); // "event_action.open", English "Open"
const std::string& eventActionSkip(); // "event_action.skip", English "Skip"
const std::string& eventDetailsParticipantMe(); // "event_details.participant.me", English "me"
const std::string& eventDetailsParticipantOrganizer(); // "event_details.participant.organizer", English "organizer"
const std::string& eventStatusAccepted(); // "event_status.accepted", English "Accepted"
const std::string& eventStatusDeclined(); // "event_status.declined", English "Declined"
const std::string& eventStatusLabel(); // "event_status.label", English "my status:"
const std::string& eventStatusMaybe(); // "event_status.maybe", English "Maybe"
const std::string& eventStatusPending(); // "event_status.pending", English "Pending"
const std::string& formatterDateAllDay(); // "formatter.date.all_day", English "All day"
const std::string& formatterDateToday(); // "formatter.date.today", English "Today"
const std::string& reminderOptionsButton(); // "reminder.options.button", English "Options"
const std::string& reminderOptionsComplete(); // "reminder.options.complete", English "Complete"
const std::string& settingsCalendar(); // "settings.calendar", English "Calendar"
const std::string& settingsEvents(); // "settings.events", English "Events"
const std::string& settingsMenuBar(); // "settings.menu_bar", English "Menu Bar"
const std::string& settingsNextEvent(); // "settings.next_event", English "Next Event"
const std::string& settingsTitle(); // "settings.title", English "Preferences"
const std::string& settingsTransparency(); // "settings.transparency", English "Transparency"
const std::string& settingsCalendarPreserveSelectedDate(); // "settings.calendar.preserve_selected_date", English "Preserve selected date on hide"
const std::string& settingsCalendarShowDeclinedEvents(); // "settings.calendar.show_declined_events", English "Show declined events"
const std::string& settingsCalendarShowDeclinedEventsTooltip(); // "settings.calendar.show_declined_events_tooltip", English "This only works if it is also enabled in the native Calendar app."
const std::string& settingsCalendarShowWeekNumbers(); // "settings.calendar.show_week_numbers", English "Show week numbers"
const std::string& settingsEventsFinished(); // "settings.events.finished", English "Finished"
const std::string& settingsEventsFinishedFade(); // "settings.events.finished.fade", English "Fade"
const std::string& settingsEventsFinishedHide(); // "settings.events.finished.hide", English "Hide"
const std::string& settingsMenuBarAutoLaunch(); // "settings.menu_bar.auto_launch", English "Launch at login"
const std::string& settingsMenuBarDateFormatCustom(); // "settings.menu_bar.date_format_custom", English "Custom"
const std::string& settingsMenuBarNextEventDetectNotch(); // "settings.menu_bar.next_event_detect_notch", English "Shorten if 'notch' is present"
const std::string& settingsMenuBarShowBackground(); // "settings.menu_bar.show_background", English "Show opaque background"
const std::string& settingsMenuBarShowDate(); // "settings.menu_bar.show_date", English "Show date"
const std::string& settingsMenuBarShowIcon(); // "settings.menu_bar.show_icon", English "Show icon"
const std::string& settingsMenuBarShowNextEvent(); // "settings.menu_bar.show_next_event", English "Show next event"
const std::string& settingsTabAbout(); // "settings.tab.about", English "About"
const std::string& settingsTabCalendars(); // "settings.tab.calendars", English "Calendars"
const std::string& settingsTabGeneral(); // "settings.tab.general", English "General"

// Texts with one argument, looked up and filled at each use.
std::string formatterDateRelativeIn(std::string_view duration); // "formatter.date.relative.in", English "in %@"
std::string formatterDateRelativeAgo(std::string_view duration); // "formatter.date.relative.ago", English "%@ ago"
std::string formatterDateRelativeLeft(std::string_view duration); // "formatter.date.relative.left", English "%@ left"
std::string newVersion(std::string_view versionName); // "new_version", English "New version available: %@"
std::string reminderOptionsRemind(std::string_view delay); // "reminder.options.remind", English "Remind %@"

} // namespace vantor::texts
