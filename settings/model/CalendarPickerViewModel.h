#pragma once

#include <memory>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/model/CalendarModel.h"
#include "core/settings/UserDefaults.h"
#include "core/values/Text.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"

namespace vantor {

// The one owner of the user's choice of calendars: those shown ("enabled_calendars") and,
// among them, those feeding the next-event items ("next_event_calendars"). It lists every
// calendar again on each store change and publishes the two identifier lists in effect; a
// toggle flips one calendar in the list in effect and stores the result on the main scheduler.
class CalendarPickerViewModel {
    // First, so that the inputs below can be made from them.
    rx::PublishSubject<Text> toggleCalendarSubject_;
    rx::PublishSubject<Text> toggleNextEventSubject_;

public:
    // The settings store behind `userDefaults` must outlive the view model. `mainScheduler`
    // is where the new lists are stored.
    CalendarPickerViewModel(std::shared_ptr<const CalendarServiceProviding> calendarService, UserDefaults userDefaults,
                            rx::SchedulerPtr mainScheduler);
    CalendarPickerViewModel(const CalendarPickerViewModel&) = delete;
    CalendarPickerViewModel& operator=(const CalendarPickerViewModel&) = delete;

    // Inputs: a calendar identifier whose membership of the list is flipped.
    const rx::Observer<Text> toggleCalendar;
    const rx::Observer<Text> toggleNextEvent;

    // Every event calendar, then every reminder calendar, sent again only when the list changed.
    rx::Observable<std::vector<CalendarModel>> calendars() const { return calendars_; }
    rx::Observable<bool> showNextEvent() const { return showNextEvent_; }
    // The identifiers in effect: all calendars when nothing is stored, else the stored ones
    // that name a calendar of the latest list, in stored order.
    rx::Observable<std::vector<Text>> enabledCalendars() const { return enabledCalendars_; }
    rx::Observable<std::vector<Text>> nextEventCalendars() const { return nextEventCalendars_; }

private:
    void setUpBindings();
    void bindToggleSubject(const rx::PublishSubject<Text>& subject, const rx::Observable<std::vector<Text>>& effective,
                           const StoredProperty<settingCodec::OptionalTextList>& storedList);

    UserDefaults userDefaults_;
    rx::SchedulerPtr mainScheduler_;
    rx::Observable<std::vector<CalendarModel>> calendars_;
    rx::Observable<bool> showNextEvent_;
    rx::Observable<std::vector<Text>> enabledCalendars_;
    rx::Observable<std::vector<Text>> nextEventCalendars_;
    // Last, so that the bindings end before anything they use.
    rx::DisposeBag disposeBag_;
};

} // namespace vantor
