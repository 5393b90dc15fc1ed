#include "settings/model/SettingsViewModel.h"

#include <algorithm>
#include <tuple>

#include "core/streams/ReemitOnTrigger.h"
#include "platform/log/Log.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {
namespace {

UserDefaults withDefaultsRegistered(UserDefaults userDefaults) {
    userDefaults.registerDefaults();
    return userDefaults;
}

// An observer that stores each value through `write` and ignores errors and completions, so
// that it keeps working whatever is pushed into it. A value that cannot be stored is
// reported on standard error and the setting keeps its old value.
template <class T, class Write>
rx::Observer<T> makeInput(Write write) {
    return rx::Observer<T>::make(
        [write = std::move(write)](const T& value) {
            try {
                write(value);
            } catch (const SettingsWriteError& error) {
                log::warning(std::string("the setting was not stored: ") + error.what());
            }
        },
        [](std::exception_ptr) {}, [] {});
}

template <class Codec>
rx::Observer<typename Codec::Value> inputFor(const StoredProperty<Codec>& property) {
    return makeInput<typename Codec::Value>([property](const typename Codec::Value& value) { property.set(value); });
}

std::vector<int> toggled(std::vector<int> days, int day) {
    if (std::find(days.begin(), days.end(), day) != days.end()) {
        std::erase(days, day);
    } else {
        days.push_back(day);
    }
    return days;
}

} // namespace

SettingsViewModel::SettingsViewModel(std::shared_ptr<LaunchAtLoginProviding> autoLauncher,
                                     std::shared_ptr<const DateProviding> dateProvider, UserDefaults userDefaults,
                                     const NotificationCenter& notificationCenter) :
      userDefaults_(withDefaultsRegistered(std::move(userDefaults))),
      toggleAutoLaunch(makeInput<bool>([autoLauncher](bool enabled) { autoLauncher->setEnabled(enabled); })),
      toggleStatusItemIcon(inputFor(userDefaults_.statusItemIconEnabled)),
      toggleStatusItemDate(inputFor(userDefaults_.statusItemDateEnabled)),
      toggleStatusItemBackground(inputFor(userDefaults_.statusItemBackgroundEnabled)),
      statusItemIconStyleObserver(makeInput<StatusItemIconStyle>(
          [p = userDefaults_.statusItemIconStyle](StatusItemIconStyle style) { p.set(std::string(rawValue(style))); })),
      statusItemDateStyleObserver(makeInput<FormatStyle>(
          [p = userDefaults_.statusItemDateStyle](FormatStyle style) { p.set(static_cast<unsigned>(style)); })),
      statusItemDateFormatObserver(inputFor(userDefaults_.statusItemDateFormat)),
      toggleEventStatusItem(inputFor(userDefaults_.showEventStatusItem)),
      eventStatusItemCheckRangeObserver(inputFor(userDefaults_.eventStatusItemCheckRange)),
      eventStatusItemLengthObserver(inputFor(userDefaults_.eventStatusItemLength)),
      toggleEventStatusItemDetectNotch(inputFor(userDefaults_.eventStatusItemDetectNotch)),
      calendarScalingObserver(inputFor(userDefaults_.calendarScaling)),
      toggleHighlightedWeekday(
          makeInput<int>([p = userDefaults_.highlightedWeekdays](int day) { p.set(toggled(p.get(), day)); })),
      toggleWeekNumbers(inputFor(userDefaults_.showWeekNumbers)),
      toggleDeclinedEvents(inputFor(userDefaults_.showDeclinedEvents)),
      togglePreserveSelectedDate(inputFor(userDefaults_.preserveSelectedDate)),
      togglePastEvents(inputFor(userDefaults_.showPastEvents)),
      transparencyObserver(inputFor(userDefaults_.transparencyLevel)) {
    const auto& d = userDefaults_;

    autoLaunch_ = autoLauncher->isEnabledObservable();

    const auto iconAndDate = rx::combineLatest(d.statusItemIconEnabled.observe(), d.statusItemDateEnabled.observe(),
                                               [](bool icon, bool date) {
                                                   return std::pair{icon || !date, date};
                                               });
    showStatusItemIcon_ = iconAndDate | rx::map([](const std::pair<bool, bool>& shown) { return shown.first; });
    showStatusItemDate_ = iconAndDate | rx::map([](const std::pair<bool, bool>& shown) { return shown.second; });
    showStatusItemBackground_ = d.statusItemBackgroundEnabled.observe();
    statusItemIconStyle_ = d.statusItemIconStyle.observe() | rx::map([](const std::string& raw) {
                               return vantor::statusItemIconStyle(raw).value_or(StatusItemIconStyle::calendar);
                           });
    statusItemDateStyle_ = d.statusItemDateStyle.observe() | rx::map(dateStyleFromStored);

    statusItemDateFormat_ = d.statusItemDateFormat.observe();
    showEventStatusItem_ = d.showEventStatusItem.observe();
    eventStatusItemCheckRange_ = d.eventStatusItemCheckRange.observe();
    eventStatusItemLength_ = d.eventStatusItemLength.observe();
    eventStatusItemDetectNotch_ = d.eventStatusItemDetectNotch.observe();
    calendarScaling_ = d.calendarScaling.observe();
    highlightedWeekdays_ = d.highlightedWeekdays.observe();
    showWeekNumbers_ = d.showWeekNumbers.observe();
    showDeclinedEvents_ = d.showDeclinedEvents.observe();
    preserveSelectedDate_ = d.preserveSelectedDate.observe();
    showPastEvents_ = d.showPastEvents.observe();
    popoverTransparency_ = d.transparencyLevel.observe();

    const auto toUnit = rx::map([](const Notification&) { return rx::unit; });
    refreshTrigger_ = rx::merge(notificationCenter.notifications(notifications::currentLocaleDidChange) | toUnit,
                                notificationCenter.notifications(notifications::calendarDayChanged) | toUnit) |
                      rx::startWith(rx::unit) | rx::shareReplay();

    iconStyleOptions_ = refreshTrigger_ |
                        rx::map([dateProvider](const rx::Unit&) { return makeIconStyleOptions(*dateProvider); }) |
                        rx::shareReplay();
    dateFormatOptions_ = refreshTrigger_ |
                         rx::map([dateProvider](const rx::Unit&) { return makeDateFormatOptions(*dateProvider); }) |
                         rx::shareReplay();
    isDateFormatInputVisible_ =
        rx::combineLatest(showStatusItemDate_, statusItemDateStyle_,
                          [](bool dateShown, FormatStyle style) { return dateShown && isCustomDateStyle(style); }) |
        rx::distinctUntilChanged() | rx::shareReplay();
    eventStatusItemCheckRangeLabel_ =
        reemitOnTrigger(eventStatusItemCheckRange_, refreshTrigger_) |
        rx::map([dateProvider](int hours) { return makeCheckRangeLabel(*dateProvider, hours); }) | rx::shareReplay();
    highlightedWeekdaysOptions_ = reemitOnTrigger(highlightedWeekdays_, refreshTrigger_) |
                                  rx::map([dateProvider](const std::vector<int>& days) {
                                      return makeHighlightedWeekdaysOptions(*dateProvider, days);
                                  }) |
                                  rx::shareReplay();
    popoverMaterial_ = popoverTransparency_ | rx::map([](int level) { return vantor::popoverMaterial(level); });
}

} // namespace vantor
