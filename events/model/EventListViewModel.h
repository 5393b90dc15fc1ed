#pragma once

#include <memory>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateComponentsFormatter.h"
#include "core/dates/DateFormatter.h"
#include "core/dates/DateProviding.h"
#include "core/dates/RelativeDateTimeFormatter.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "events/model/EventListItem.h"
#include "events/model/FocusedDay.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

namespace vantor {

// The rows of the event list for the focused day: overdue reminders by due day (today only),
// the all-day items, then the timed items under "Today" or the date with the free time
// between them. The list is frozen while a details popover is shown; with finished events
// hidden, today's list is rebuilt as each of its events ends. The rows' timers run on the
// scheduler given; the running rows move on one whole-second tick that they share.
class EventListViewModel {
public:
    EventListViewModel(rx::Observable<FocusedDay> focusedDay, rx::BehaviorSubject<bool> isShowingDetails,
                       std::shared_ptr<const DateProviding> dateProvider,
                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                       std::shared_ptr<const EventListSettings> settings, rx::SchedulerPtr scheduler);
    // As above, the running rows moving on `secondTicks`, whole-second ticks on the clock of
    // `scheduler`: a caller that shares its own ticks with the list wakes the process once a
    // second for the list and its other second-by-second views together.
    EventListViewModel(rx::Observable<FocusedDay> focusedDay, rx::BehaviorSubject<bool> isShowingDetails,
                       std::shared_ptr<const DateProviding> dateProvider,
                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                       std::shared_ptr<const EventListSettings> settings, rx::SchedulerPtr scheduler,
                       rx::Observable<rx::Unit> secondTicks);
    EventListViewModel(const EventListViewModel&) = delete;
    EventListViewModel& operator=(const EventListViewModel&) = delete;

    // The current list; a new subscriber gets it at once. Empty until the first day arrives.
    rx::Observable<std::vector<EventListItem>> viewModels() const { return viewModels_.asObservable(); }

    std::shared_ptr<const EventViewModel> makeEventViewModel(const EventModel& event, bool showsToday) const;
    std::vector<EventListItem> overdueReminderItems(const std::vector<EventModel>& events, bool isToday) const;
    std::vector<EventListItem> timedEventItems(const std::vector<EventModel>& events, TimePoint date,
                                               bool isToday) const;
    std::vector<EventListItem> allDayItems(const std::vector<EventModel>& events, bool isToday) const;
    // Every row of the list, in order.
    std::vector<EventListItem> items(const std::vector<EventModel>& events, TimePoint date, bool isToday) const;

private:
    bool isOverdueReminder(const EventModel& event, bool isToday) const;

    rx::BehaviorSubject<std::vector<EventListItem>> viewModels_{{}};
    rx::BehaviorSubject<bool> isShowingDetails_;
    std::shared_ptr<const DateProviding> dateProvider_;
    std::shared_ptr<const CalendarServiceProviding> calendarService_;
    std::shared_ptr<WorkspaceServiceProviding> workspace_;
    std::shared_ptr<const EventListSettings> settings_;
    rx::SchedulerPtr scheduler_;
    rx::Observable<rx::Unit> secondTicks_; // of scheduler_, shared by every row
    DateFormatter dateFormatter_;
    RelativeDateTimeFormatter relativeFormatter_;
    DateComponentsFormatter dateComponentsFormatter_;
    rx::DisposeBag disposeBag_; // last: the pipeline ends before anything it uses goes
};

} // namespace vantor
