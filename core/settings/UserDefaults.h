#pragma once

#include <memory>

#include "core/settings/PopoverMaterial.h"
#include "core/settings/SettingCodecs.h"
#include "core/settings/StoredProperty.h"
#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

// The user's settings as typed, observable properties over the settings store, one per
// key: `userDefaults.showWeekNumbers.get()`, `.set(true)`, `.observe()`. Each setting is
// declared here once, with its key and its default; the registered defaults are derived
// from these declarations. This object, its copies and every stream made from them share
// ownership of the store.
class UserDefaults {
    // First of all members: the properties below are made over it.
    std::shared_ptr<SettingsStore> store_;
    SettingDefaults defaults_;

public:
    explicit UserDefaults(std::shared_ptr<SettingsStore> store);

    // Registers the declared defaults in the store; they answer reads of keys the user never set.
    void registerDefaults() const;
    // The declared defaults, in declaration order. The two calendar lists have none.
    const SettingDefaults& defaults() const noexcept { return defaults_; }

    // Each setting: its key, its default, and the values it takes, which are those the
    // settings window can write; another value in the file is ignored with a line saying so.

    // Absent means every calendar; an empty list means none.
    StoredProperty<settingCodec::OptionalTextList> enabledCalendars{store_, "enabled_calendars"};
    StoredProperty<settingCodec::OptionalTextList> nextEventCalendars{store_, "next_event_calendars"};
    StoredProperty<settingCodec::Boolean> statusItemIconEnabled{store_, defaults_, "status_item_icon_enabled", true};
    StoredProperty<settingCodec::Boolean> statusItemDateEnabled{store_, defaults_, "status_item_date_enabled", true};
    StoredProperty<settingCodec::Boolean> statusItemBackgroundEnabled{store_, defaults_,
                                                                      "status_item_background_enabled", false};
    // The raw value of a StatusItemIconStyle; another text is read as it is and shows as the
    // calendar icon.
    StoredProperty<settingCodec::String> statusItemIconStyle{
        store_, defaults_, "status_item_icon_style", "calendar",
        settingCodec::String{{"calendar", "date", "dayOfWeek"}, "it shows as \"calendar\""}};
    // A date-formatter style: 0 none (the custom format), 1 short, 2 medium, 3 long, 4 full;
    // a larger number is the custom format too.
    StoredProperty<settingCodec::Whole<unsigned>> statusItemDateStyle{store_, defaults_, "status_item_date_style", 1u};
    StoredProperty<settingCodec::String> statusItemDateFormat{store_, defaults_, "status_item_date_format",
                                                              "E d MMM yyyy"};
    StoredProperty<settingCodec::Boolean> showEventStatusItem{store_, defaults_, "show_event_status_item", false};
    // Hours.
    StoredProperty<settingCodec::Whole<int>> eventStatusItemCheckRange{
        store_, defaults_, "event_status_item_check_range", 6, {1, 24}};
    // Characters.
    StoredProperty<settingCodec::Whole<int>> eventStatusItemLength{
        store_, defaults_, "event_status_item_length", 18, {10, 30}};
    StoredProperty<settingCodec::Boolean> eventStatusItemDetectNotch{store_, defaults_,
                                                                     "event_status_item_detect_notch", false};
    // Where the status items go: "auto" (a tray while one is there, else the bar window),
    // "tray" or "bar" (the bar window, for a tray that shows no text).
    StoredProperty<settingCodec::String> statusBar{store_, defaults_, "status_bar", "auto",
                                                   settingCodec::String{{"auto", "tray", "bar"}}};
    // The month grid's scale, in the slider's steps of 0.05.
    StoredProperty<settingCodec::Decimal> calendarScaling{store_, defaults_, "calendar_scaling", 1.0, {1.0, 1.2}};
    // Weekday indexes, 0 Sunday to 6 Saturday, in the order they were switched on.
    StoredProperty<settingCodec::Weekdays> highlightedWeekdays{store_, defaults_, "highlighted_weekdays", {0, 6}};
    StoredProperty<settingCodec::Boolean> showWeekNumbers{store_, defaults_, "show_week_numbers", false};
    StoredProperty<settingCodec::Boolean> showDeclinedEvents{store_, defaults_, "show_declined_events", false};
    StoredProperty<settingCodec::Boolean> preserveSelectedDate{store_, defaults_, "preserve_selected_date", false};
    StoredProperty<settingCodec::Boolean> showPastEvents{store_, defaults_, "show_past_events", true};
    // 0-5, from the most opaque to the most see-through popover; see PopoverMaterial.h.
    StoredProperty<settingCodec::Whole<int>> transparencyLevel{
        store_, defaults_, "transparency_level", defaultTransparencyLevel, {0, 5}};
    // The commands that show the calendar application and the reminders application: the
    // program, then each argument, with placeholders (core/script); empty when none is set.
    StoredProperty<settingCodec::TextList> calendarAppCommand{store_, "calendar_app_command"};
    StoredProperty<settingCodec::TextList> remindersAppCommand{store_, "reminders_app_command"};
};

} // namespace vantor
