#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/settings/SettingCodecs.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/StoredProperty.h"
#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

// The user's settings as typed, observable properties over the settings store, one per
// key: `userDefaults.showWeekNumbers.get()`, `.set(true)`, `.observe()`. The store must
// outlive this object and every stream made from it.
class UserDefaults {
public:
    explicit UserDefaults(SettingsStore& store);

    // Registers in-memory defaults that answer reads of keys the user never set.
    void registerDefaults(const std::vector<std::pair<std::string, SettingValue>>& defaults) const;

    // Absent means every calendar; an empty list means none.
    StoredProperty<settingCodec::OptionalTextList> enabledCalendars;
    StoredProperty<settingCodec::OptionalTextList> nextEventCalendars;
    StoredProperty<settingCodec::Boolean> statusItemIconEnabled;
    StoredProperty<settingCodec::Boolean> statusItemDateEnabled;
    // The raw value of a StatusItemIconStyle, or whatever text is stored.
    StoredProperty<settingCodec::String> statusItemIconStyle;
    StoredProperty<settingCodec::Boolean> statusItemBackgroundEnabled;
    // A date-formatter style: 0 none (the custom format), 1 short, 2 medium, 3 long, 4 full.
    StoredProperty<settingCodec::Unsigned> statusItemDateStyle;
    StoredProperty<settingCodec::String> statusItemDateFormat;
    StoredProperty<settingCodec::Boolean> showEventStatusItem;
    StoredProperty<settingCodec::Integer> eventStatusItemCheckRange; // hours
    StoredProperty<settingCodec::Integer> eventStatusItemLength;     // characters
    StoredProperty<settingCodec::Boolean> eventStatusItemDetectNotch;
    StoredProperty<settingCodec::Boolean> showWeekNumbers;
    StoredProperty<settingCodec::Boolean> preserveSelectedDate;
    StoredProperty<settingCodec::Boolean> showDeclinedEvents;
    StoredProperty<settingCodec::Boolean> showPastEvents;
    StoredProperty<settingCodec::Integer> transparencyLevel;
    StoredProperty<settingCodec::Double> calendarScaling;
    // Weekday indexes, 0 Sunday to 6 Saturday, in the order they were switched on.
    StoredProperty<settingCodec::Weekdays> highlightedWeekdays;

private:
    SettingsStore* store_;
};

// The defaults of the settings window's 17 settings, in the order they are registered.
// The two calendar lists have none.
std::vector<std::pair<std::string, SettingValue>> settingsDefaults();

} // namespace vantor
