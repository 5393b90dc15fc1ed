#include "core/text/LocalizedTexts.h"

#include "core/text/Translate.h"

namespace vantor::texts {
namespace {

constexpr std::string_view table = "Localizable";

std::string withArgument(std::string_view key, std::string_view argument, std::string_view english) {
    const std::string arguments[] = {std::string(argument)};
    return tr(table, key, arguments, english);
}

std::string withoutArguments(std::string_view key, std::string_view english) { return tr(table, key, {}, english); }

} // namespace

const std::string& quit() {
    static const std::string text = withoutArguments("quit", "Quit");
    return text;
}

const std::string& search() {
    static const std::string text = withoutArguments("search", "Search");
    return text;
}

const std::string& eventActionAccept() {
    static const std::string text = withoutArguments("event_action.accept", "Accept");
    return text;
}

const std::string& eventActionDecline() {
    static const std::string text = withoutArguments("event_action.decline", "Decline");
    return text;
}

const std::string& eventActionMaybe() {
    static const std::string text = withoutArguments("event_action.maybe", "Maybe");
    return text;
}

const std::string& eventActionOpen() {
    static const std::string text = withoutArguments("event_action.open", "Open");
    return text;
}

const std::string& eventActionSkip() {
    static const std::string text = withoutArguments("event_action.skip", "Skip");
    return text;
}

const std::string& eventDetailsParticipantMe() {
    static const std::string text = withoutArguments("event_details.participant.me", "me");
    return text;
}

const std::string& eventDetailsParticipantOrganizer() {
    static const std::string text = withoutArguments("event_details.participant.organizer", "organizer");
    return text;
}

const std::string& eventStatusAccepted() {
    static const std::string text = withoutArguments("event_status.accepted", "Accepted");
    return text;
}

const std::string& eventStatusDeclined() {
    static const std::string text = withoutArguments("event_status.declined", "Declined");
    return text;
}

const std::string& eventStatusLabel() {
    static const std::string text = withoutArguments("event_status.label", "my status:");
    return text;
}

const std::string& eventStatusMaybe() {
    static const std::string text = withoutArguments("event_status.maybe", "Maybe");
    return text;
}

const std::string& eventStatusPending() {
    static const std::string text = withoutArguments("event_status.pending", "Pending");
    return text;
}

const std::string& formatterDateAllDay() {
    static const std::string text = withoutArguments("formatter.date.all_day", "All day");
    return text;
}

const std::string& formatterDateToday() {
    static const std::string text = withoutArguments("formatter.date.today", "Today");
    return text;
}

const std::string& reminderOptionsButton() {
    static const std::string text = withoutArguments("reminder.options.button", "Options");
    return text;
}

const std::string& reminderOptionsComplete() {
    static const std::string text = withoutArguments("reminder.options.complete", "Complete");
    return text;
}

const std::string& settingsCalendar() {
    static const std::string text = withoutArguments("settings.calendar", "Calendar");
    return text;
}

const std::string& settingsEvents() {
    static const std::string text = withoutArguments("settings.events", "Events");
    return text;
}

const std::string& settingsMenuBar() {
    static const std::string text = withoutArguments("settings.menu_bar", "Menu Bar");
    return text;
}

const std::string& settingsNextEvent() {
    static const std::string text = withoutArguments("settings.next_event", "Next Event");
    return text;
}

const std::string& settingsTitle() {
    static const std::string text = withoutArguments("settings.title", "Preferences");
    return text;
}

const std::string& settingsTransparency() {
    static const std::string text = withoutArguments("settings.transparency", "Transparency");
    return text;
}

const std::string& settingsCalendarPreserveSelectedDate() {
    static const std::string text = withoutArguments("settings.calendar.preserve_selected_date", "Preserve selected date on hide");
    return text;
}

const std::string& settingsCalendarShowDeclinedEvents() {
    static const std::string text = withoutArguments("settings.calendar.show_declined_events", "Show declined events");
    return text;
}

const std::string& settingsCalendarShowDeclinedEventsTooltip() {
    static const std::string text = withoutArguments("settings.calendar.show_declined_events_tooltip", "This only works if it is also enabled in the native Calendar app.");
    return text;
}

const std::string& settingsCalendarShowWeekNumbers() {
    static const std::string text = withoutArguments("settings.calendar.show_week_numbers", "Show week numbers");
    return text;
}

const std::string& settingsEventsFinished() {
    static const std::string text = withoutArguments("settings.events.finished", "Finished");
    return text;
}

const std::string& settingsEventsFinishedFade() {
    static const std::string text = withoutArguments("settings.events.finished.fade", "Fade");
    return text;
}

const std::string& settingsEventsFinishedHide() {
    static const std::string text = withoutArguments("settings.events.finished.hide", "Hide");
    return text;
}

const std::string& settingsMenuBarAutoLaunch() {
    static const std::string text = withoutArguments("settings.menu_bar.auto_launch", "Launch at login");
    return text;
}

const std::string& settingsMenuBarDateFormatCustom() {
    static const std::string text = withoutArguments("settings.menu_bar.date_format_custom", "Custom");
    return text;
}

const std::string& settingsMenuBarNextEventDetectNotch() {
    static const std::string text = withoutArguments("settings.menu_bar.next_event_detect_notch", "Shorten if 'notch' is present");
    return text;
}

const std::string& settingsMenuBarShowBackground() {
    static const std::string text = withoutArguments("settings.menu_bar.show_background", "Show opaque background");
    return text;
}

const std::string& settingsMenuBarShowDate() {
    static const std::string text = withoutArguments("settings.menu_bar.show_date", "Show date");
    return text;
}

const std::string& settingsMenuBarShowIcon() {
    static const std::string text = withoutArguments("settings.menu_bar.show_icon", "Show icon");
    return text;
}

const std::string& settingsMenuBarShowNextEvent() {
    static const std::string text = withoutArguments("settings.menu_bar.show_next_event", "Show next event");
    return text;
}

const std::string& settingsTabAbout() {
    static const std::string text = withoutArguments("settings.tab.about", "About");
    return text;
}

const std::string& settingsTabCalendars() {
    static const std::string text = withoutArguments("settings.tab.calendars", "Calendars");
    return text;
}

const std::string& settingsTabGeneral() {
    static const std::string text = withoutArguments("settings.tab.general", "General");
    return text;
}

std::string formatterDateRelativeIn(std::string_view duration) { return withArgument("formatter.date.relative.in", duration, "in %@"); }

std::string formatterDateRelativeAgo(std::string_view duration) { return withArgument("formatter.date.relative.ago", duration, "%@ ago"); }

std::string formatterDateRelativeLeft(std::string_view duration) { return withArgument("formatter.date.relative.left", duration, "%@ left"); }

std::string newVersion(std::string_view versionName) { return withArgument("new_version", versionName, "New version available: %@"); }

std::string reminderOptionsRemind(std::string_view delay) { return withArgument("reminder.options.remind", delay, "Remind %@"); }

} // namespace vantor::texts
