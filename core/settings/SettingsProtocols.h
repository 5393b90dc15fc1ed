#pragma once

#include <string>
#include <vector>

#include "core/dates/FormatStyle.h"
#include "core/settings/PopoverMaterial.h"
#include "core/values/StatusItemIconStyle.h"
#include "platform/rx/Observable.h"

// The views of the settings that each consumer needs; SettingsViewModel serves them all.
// Every member is a stream that starts with the current value.
namespace vantor {

class PopoverSettings {
public:
    virtual ~PopoverSettings() = default;
    virtual rx::Observable<PopoverMaterial> popoverMaterial() const = 0;
};

class EventListSettings : public virtual PopoverSettings {
public:
    virtual rx::Observable<bool> showPastEvents() const = 0;
};

class CalendarSettings {
public:
    virtual ~CalendarSettings() = default;
    virtual rx::Observable<double> calendarScaling() const = 0;
    virtual rx::Observable<std::vector<int>> highlightedWeekdays() const = 0;
    virtual rx::Observable<bool> showWeekNumbers() const = 0;
    virtual rx::Observable<bool> showDeclinedEvents() const = 0;
};

class NextEventSettings : public virtual PopoverSettings {
public:
    virtual rx::Observable<bool> showEventStatusItem() const = 0;
    virtual rx::Observable<int> eventStatusItemCheckRange() const = 0;
    virtual rx::Observable<int> eventStatusItemLength() const = 0;
    virtual rx::Observable<bool> eventStatusItemDetectNotch() const = 0;
};

class StatusItemSettings {
public:
    virtual ~StatusItemSettings() = default;
    virtual rx::Observable<bool> showStatusItemIcon() const = 0;
    virtual rx::Observable<bool> showStatusItemDate() const = 0;
    virtual rx::Observable<bool> showStatusItemBackground() const = 0;
    virtual rx::Observable<StatusItemIconStyle> statusItemIconStyle() const = 0;
    virtual rx::Observable<FormatStyle> statusItemDateStyle() const = 0;
    virtual rx::Observable<std::string> statusItemDateFormat() const = 0;
};

} // namespace vantor
