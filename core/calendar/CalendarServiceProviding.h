#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/model/CalendarModel.h"
#include "core/model/EventModel.h"
#include "core/model/EventStatus.h"
#include "core/values/Text.h"
#include "core/values/TimePoint.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {

// The one road to the user's calendars. Every operation but the first two returns a one-shot
// stream: cold, run anew on a background queue of its own at each subscription, delivering one
// value and completing, or failing with one error (UnexpectedError for the service's own
// checks, the store's error unchanged for a refused write).
class CalendarServiceProviding {
public:
    virtual ~CalendarServiceProviding() = default;

    // One signal on every change of the store, and one after both access answers. Never ends.
    virtual rx::Observable<rx::Unit> changeObservable() const = 0;

    // Asks for access to events, then to reminders, printing each answer, then signals a
    // change. Returns at once.
    virtual void requestAccess() const = 0;

    // The event calendars, then the reminder calendars, in store order; completes without a
    // value when the service no longer exists.
    virtual rx::Observable<std::vector<CalendarModel>> calendars() const = 0;

    // The events and then the incomplete reminders of [from, to) in the calendars whose
    // identifiers are listed (none when the list is empty).
    virtual rx::Observable<std::vector<EventModel>> calendarItems(TimePoint from, TimePoint to,
                                                                  std::vector<Text> calendarIdentifiers) const = 0;

    // The items of `calendarItems` in one list that its readers share, for a reader that keeps
    // them (or a selection of them): a month holds thousands. This default copies them once.
    virtual rx::Observable<std::shared_ptr<const std::vector<EventModel>>>
    sharedCalendarItems(TimePoint from, TimePoint to, std::vector<Text> calendarIdentifiers) const {
        return calendarItems(from, to, std::move(calendarIdentifiers)) |
               rx::map([](const std::vector<EventModel>& items) {
                   return std::make_shared<const std::vector<EventModel>>(items);
               });
    }

    virtual rx::Observable<rx::Unit> completeReminder(Text itemIdentifier) const = 0;

    // Moves the reminder's due date and replaces its alarms by one at the new due date.
    virtual rx::Observable<rx::Unit> rescheduleReminder(Text itemIdentifier, TimePoint due) const = 0;

    // Sets the user's answer on the occurrence that starts at `occurrenceStart`. With `pending`
    // or `unknown` it completes without a value and writes nothing; with the answer the user
    // already gave it signals without writing.
    virtual rx::Observable<rx::Unit> changeStatus(Text itemIdentifier, TimePoint occurrenceStart,
                                                  EventStatus status) const = 0;
};

} // namespace vantor
