#include "core/settings/UserDefaults.h"

namespace vantor {

UserDefaults::UserDefaults(SettingsStore& store)
    : enabledCalendars(store, settingsKey::enabledCalendars),
      nextEventCalendars(store, settingsKey::nextEventCalendars),
      statusItemIconEnabled(store, settingsKey::statusItemIconEnabled),
      statusItemDateEnabled(store, settingsKey::statusItemDateEnabled),
      statusItemIconStyle(store, settingsKey::statusItemIconStyle),
      statusItemBackgroundEnabled(store, settingsKey::statusItemBackgroundEnabled),
      statusItemDateStyle(store, settingsKey::statusItemDateStyle),
      statusItemDateFormat(store, settingsKey::statusItemDateFormat),
      showEventStatusItem(store, settingsKey::showEventStatusItem),
      eventStatusItemCheckRange(store, settingsKey::eventStatusItemCheckRange),
      eventStatusItemLength(store, settingsKey::eventStatusItemLength),
      eventStatusItemDetectNotch(store, settingsKey::eventStatusItemDetectNotch),
      showWeekNumbers(store, settingsKey::showWeekNumbers),
      preserveSelectedDate(store, settingsKey::preserveSelectedDate),
      showDeclinedEvents(store, settingsKey::showDeclinedEvents),
      showPastEvents(store, settingsKey::showPastEvents),
      transparencyLevel(store, settingsKey::transparencyLevel),
      calendarScaling(store, settingsKey::calendarScaling),
      highlightedWeekdays(store, settingsKey::highlightedWeekdays),
      store_(&store) {}

void UserDefaults::registerDefaults(const std::vector<std::pair<std::string, SettingValue>>& defaults) const {
    store_->registerDefaults(defaults);
}

std::vector<std::pair<std::string, SettingValue>> settingsDefaults() {
    namespace key = settingsKey;
    return {
        {std::string(key::statusItemIconEnabled), true},
        {std::string(key::statusItemDateEnabled), true},
        {std::string(key::statusItemBackgroundEnabled), false},
        {std::string(key::statusItemIconStyle), "calendar"},
        {std::string(key::statusItemDateStyle), 1u},
        {std::string(key::statusItemDateFormat), "E d MMM yyyy"},
        {std::string(key::showEventStatusItem), false},
        {std::string(key::eventStatusItemCheckRange), 6},
        {std::string(key::eventStatusItemLength), 18},
        {std::string(key::eventStatusItemDetectNotch), false},
        {std::string(key::calendarScaling), 1},
        {std::string(key::highlightedWeekdays), SettingValue::integerList({0, 6})},
        {std::string(key::showWeekNumbers), false},
        {std::string(key::showDeclinedEvents), false},
        {std::string(key::preserveSelectedDate), false},
        {std::string(key::showPastEvents), true},
        {std::string(key::transparencyLevel), 2},
    };
}

} // namespace vantor
