#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/dates/DateProviding.h"
#include "core/services/LaunchAtLoginProviding.h"
#include "core/settings/SettingsOptions.h"
#include "core/settings/SettingsProtocols.h"
#include "core/settings/UserDefaults.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Unit.h"

namespace vantor {

// The one holder of the settings that the General tab edits, and of launch at login. Each
// setting has an input (a value pushed into it is stored at once, in the caller's thread;
// errors and completions pushed into it are ignored) and an output stream (the stored
// value at subscription, then every value written). It also derives what the views need
// but is not stored: whether the icon shows, the icon style, the pop-ups' options, the
// range label, the weekday buttons and the popover's material.
//
// Nothing is subscribed by the constructor: each output starts its work when subscribed.
// The inputs and outputs are used on the main thread.
class SettingsViewModel final : public StatusItemSettings,
                                public CalendarSettings,
                                public NextEventSettings,
                                public EventListSettings {
    // First of all members, so that the defaults are registered before anything reads them.
    UserDefaults userDefaults_;

public:
    using IconStyleOption = vantor::IconStyleOption;
    using DateFormatOption = vantor::DateFormatOption;

    // Registers the settings' defaults in `userDefaults`. The option lists and labels are
    // made again on each locale-change and day-change notification of `notificationCenter`.
    SettingsViewModel(std::shared_ptr<LaunchAtLoginProviding> autoLauncher,
                      std::shared_ptr<const DateProviding> dateProvider, UserDefaults userDefaults,
                      const NotificationCenter& notificationCenter);

    // The default date format.
    const std::string dateFormatPlaceholder = *userDefaults_.statusItemDateFormat.defaultValue();

    // The lowest and highest value of each setting the window sets with a stepper or a
    // slider, as the settings declare them.
    struct Ranges {
        std::pair<int, int> checkRange; // hours
        std::pair<int, int> length;     // characters
        std::pair<double, double> scaling;
        std::pair<int, int> transparency;
    };
    const Ranges ranges{
        {userDefaults_.eventStatusItemCheckRange.codec().lowest,
         userDefaults_.eventStatusItemCheckRange.codec().highest},
        {userDefaults_.eventStatusItemLength.codec().lowest, userDefaults_.eventStatusItemLength.codec().highest},
        {userDefaults_.calendarScaling.codec().lowest, userDefaults_.calendarScaling.codec().highest},
        {userDefaults_.transparencyLevel.codec().lowest, userDefaults_.transparencyLevel.codec().highest}};

    // Inputs.
    const rx::Observer<bool> toggleAutoLaunch;
    const rx::Observer<bool> toggleStatusItemIcon;
    const rx::Observer<bool> toggleStatusItemDate;
    const rx::Observer<bool> toggleStatusItemBackground;
    const rx::Observer<StatusItemIconStyle> statusItemIconStyleObserver;
    const rx::Observer<FormatStyle> statusItemDateStyleObserver;
    const rx::Observer<std::string> statusItemDateFormatObserver;
    const rx::Observer<bool> toggleEventStatusItem;
    const rx::Observer<int> eventStatusItemCheckRangeObserver; // hours
    const rx::Observer<int> eventStatusItemLengthObserver;     // characters
    const rx::Observer<bool> toggleEventStatusItemDetectNotch;
    const rx::Observer<double> calendarScalingObserver;
    // Switches one weekday index (0 Sunday to 6 Saturday) on or off in the highlighted list.
    const rx::Observer<int> toggleHighlightedWeekday;
    const rx::Observer<bool> toggleWeekNumbers;
    const rx::Observer<bool> toggleDeclinedEvents;
    const rx::Observer<bool> togglePreserveSelectedDate;
    const rx::Observer<bool> togglePastEvents;
    const rx::Observer<int> transparencyObserver; // 0-5

    // Outputs.
    rx::Observable<bool> autoLaunch() const { return autoLaunch_; }
    // True while the date is off, whatever the icon setting: the item is never empty.
    rx::Observable<bool> showStatusItemIcon() const override { return showStatusItemIcon_; }
    rx::Observable<bool> showStatusItemDate() const override { return showStatusItemDate_; }
    rx::Observable<bool> showStatusItemBackground() const override { return showStatusItemBackground_; }
    // A stored text that names no style shows as calendar.
    rx::Observable<StatusItemIconStyle> statusItemIconStyle() const override { return statusItemIconStyle_; }
    // A stored number outside 1-4 is the custom style (none).
    rx::Observable<FormatStyle> statusItemDateStyle() const override { return statusItemDateStyle_; }
    rx::Observable<std::string> statusItemDateFormat() const override { return statusItemDateFormat_; }
    rx::Observable<std::vector<IconStyleOption>> iconStyleOptions() const { return iconStyleOptions_; }
    rx::Observable<std::vector<DateFormatOption>> dateFormatOptions() const { return dateFormatOptions_; }
    rx::Observable<bool> isDateFormatInputVisible() const { return isDateFormatInputVisible_; }
    rx::Observable<bool> showEventStatusItem() const override { return showEventStatusItem_; }
    rx::Observable<int> eventStatusItemCheckRange() const override { return eventStatusItemCheckRange_; }
    rx::Observable<std::string> eventStatusItemCheckRangeLabel() const { return eventStatusItemCheckRangeLabel_; }
    rx::Observable<int> eventStatusItemLength() const override { return eventStatusItemLength_; }
    rx::Observable<bool> eventStatusItemDetectNotch() const override { return eventStatusItemDetectNotch_; }
    rx::Observable<double> calendarScaling() const override { return calendarScaling_; }
    rx::Observable<std::vector<int>> highlightedWeekdays() const override { return highlightedWeekdays_; }
    rx::Observable<std::vector<WeekDay>> highlightedWeekdaysOptions() const { return highlightedWeekdaysOptions_; }
    rx::Observable<bool> showWeekNumbers() const override { return showWeekNumbers_; }
    rx::Observable<bool> showDeclinedEvents() const override { return showDeclinedEvents_; }
    rx::Observable<bool> preserveSelectedDate() const { return preserveSelectedDate_; }
    rx::Observable<bool> showPastEvents() const override { return showPastEvents_; }
    rx::Observable<int> popoverTransparency() const { return popoverTransparency_; }
    // A level outside 0-5 gets the default level's material.
    rx::Observable<PopoverMaterial> popoverMaterial() const override { return popoverMaterial_; }

private:
    rx::Observable<bool> autoLaunch_;
    rx::Observable<bool> showStatusItemIcon_;
    rx::Observable<bool> showStatusItemDate_;
    rx::Observable<bool> showStatusItemBackground_;
    rx::Observable<StatusItemIconStyle> statusItemIconStyle_;
    rx::Observable<FormatStyle> statusItemDateStyle_;
    rx::Observable<std::string> statusItemDateFormat_;
    rx::Observable<bool> showEventStatusItem_;
    rx::Observable<int> eventStatusItemCheckRange_;
    rx::Observable<int> eventStatusItemLength_;
    rx::Observable<bool> eventStatusItemDetectNotch_;
    rx::Observable<double> calendarScaling_;
    rx::Observable<std::vector<int>> highlightedWeekdays_;
    rx::Observable<bool> showWeekNumbers_;
    rx::Observable<bool> showDeclinedEvents_;
    rx::Observable<bool> preserveSelectedDate_;
    rx::Observable<bool> showPastEvents_;
    rx::Observable<int> popoverTransparency_;
    rx::Observable<rx::Unit> refreshTrigger_;
    rx::Observable<std::vector<IconStyleOption>> iconStyleOptions_;
    rx::Observable<std::vector<DateFormatOption>> dateFormatOptions_;
    rx::Observable<bool> isDateFormatInputVisible_;
    rx::Observable<std::string> eventStatusItemCheckRangeLabel_;
    rx::Observable<std::vector<WeekDay>> highlightedWeekdaysOptions_;
    rx::Observable<PopoverMaterial> popoverMaterial_;
};

} // namespace vantor
