#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/calendar/LocalMidnights.h"
#include "core/dates/Calendar.h"
#include "core/dates/DateProviding.h"
#include "core/model/CalendarModel.h"
#include "core/model/EventModel.h"
#include "core/model/EventStatus.h"
#include "core/model/EventType.h"
#include "core/model/Participant.h"
#include "platform/eventstore/StoreAttendee.h"
#include "platform/eventstore/StoreCalendar.h"
#include "platform/eventstore/StoreEvent.h"
#include "platform/eventstore/StoreReminder.h"

namespace vantor {

// An attendee's answer as the model knows it; delegated, completed and in-process answers,
// and every number the table does not know, are `unknown`.
EventStatus eventStatus(store::ParticipantStatus status);

// Turns the store's records into model values. The day rules (all-day events, a reminder's
// start and end) are read in `currentCalendar`, the user's calendar at the time of the
// conversion. Each conversion is a pure read of its record. Not to be shared between threads:
// make one per batch.
class StoreRecordMapping {
public:
    explicit StoreRecordMapping(Calendar currentCalendar);

    static CalendarModel calendarModel(const store::StoreCalendar& calendar);
    EventModel eventModel(const store::StoreEvent& event) const;
    // None when no date can be formed from the reminder's due date, or it has no calendar.
    std::optional<EventModel> reminderModel(const store::StoreReminder& reminder) const;

    // Looks up the local days from `from` through `through` ahead, for `isAllDay` and for the
    // copies of this mapping (each thread reads its own copy).
    void learnDays(TimePoint from, TimePoint through) { midnights_.learnDays(from, through); }

    // Tagged all-day, or spanning more than one day from midnight to midnight (or 23:59).
    bool isAllDay(const store::StoreEvent& event) const;
    // A birthday, else an event with the user's own answer (`unknown` when the user is not
    // among the attendees).
    static EventType eventType(const store::StoreEvent& event);
    // The attendees in store order, then the organizer when no attendee has its address.
    static std::vector<Participant> participants(const store::StoreEvent& event);
    static Participant participant(const store::StoreAttendee& attendee, const store::StoreEvent& event);

private:
    Calendar calendar_;
    // The user's locale and zone in the Gregorian system, in which due dates are written.
    Calendar gregorian_;
    std::shared_ptr<const DateProviding> dates_;
    // Remembers the local days looked up, so that most events need no time-of-day reading.
    mutable LocalMidnights midnights_;
};

} // namespace vantor
