#include "settings/model/CalendarPickerViewModel.h"

#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/operators/WithLatestFrom.h"
#include "platform/settingsstore/SettingsWriteError.h"
#include "settings/model/CalendarToggles.h"

namespace vantor {
namespace {

using StoredCalendarList = StoredProperty<settingCodec::OptionalTextList>;

rx::Observable<std::vector<Text>> effectiveCalendarIds(const StoredCalendarList& storedList,
                                                       const rx::Observable<std::vector<CalendarModel>>& calendars) {
    return rx::combineLatest(storedList.observe(), calendars | rx::map(calendarIds), effectiveIds) | rx::shareReplay();
}

} // namespace

CalendarPickerViewModel::CalendarPickerViewModel(std::shared_ptr<const CalendarServiceProviding> calendarService,
                                                 UserDefaults userDefaults, rx::SchedulerPtr mainScheduler) :
      toggleCalendar(toggleCalendarSubject_.asObserver()),
      toggleNextEvent(toggleNextEventSubject_.asObserver()), userDefaults_(std::move(userDefaults)),
      mainScheduler_(std::move(mainScheduler)) {
    if (!calendarService || !mainScheduler_) {
        throw std::invalid_argument("the calendar picker needs the calendar service and the main scheduler");
    }
    calendars_ = calendarService->changeObservable() |
                 rx::flatMapLatest([calendarService](rx::Unit) { return calendarService->calendars(); }) |
                 rx::distinctUntilChanged() | rx::shareReplay();
    showNextEvent_ = userDefaults_.showEventStatusItem.observe();
    enabledCalendars_ = effectiveCalendarIds(userDefaults_.enabledCalendars, calendars_);
    nextEventCalendars_ = effectiveCalendarIds(userDefaults_.nextEventCalendars, calendars_);
    setUpBindings();
}

void CalendarPickerViewModel::setUpBindings() {
    bindToggleSubject(toggleCalendarSubject_, enabledCalendars_, userDefaults_.enabledCalendars);
    bindToggleSubject(toggleNextEventSubject_, nextEventCalendars_, userDefaults_.nextEventCalendars);
}

void CalendarPickerViewModel::bindToggleSubject(const rx::PublishSubject<Text>& subject,
                                                const rx::Observable<std::vector<Text>>& effective,
                                                const StoredCalendarList& storedList) {
    // A toggle before the first calendar list has no list to work on and is dropped.
    (subject | rx::withLatestFrom(effective, toggledIds) | rx::observeOn(mainScheduler_))
        .subscribe([storedList](const std::vector<Text>& ids) {
            try {
                storedList.set(ids);
            } catch (const SettingsWriteError& error) {
                log::warning(std::string("the calendar choice was not stored: ") + error.what());
            }
        })
        .disposedBy(disposeBag_);
}

} // namespace vantor
