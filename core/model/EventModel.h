#pragma once

#include <optional>
#include <vector>

#include "core/model/CalendarModel.h"
#include "core/model/EventType.h"
#include "core/model/Participant.h"
#include "core/model/TimeZone.h"
#include "core/model/Url.h"
#include "core/values/Text.h"
#include "core/values/TimePoint.h"

namespace vantor {

// One calendar item: an event occurrence, a birthday or a reminder. A reminder carries its
// due date as start and 23:59:59 of that day as end. The identifier is compared by its bytes
// (it names a file), the texts canonically.
struct EventModel {
    Text id;
    TimePoint start;
    TimePoint end;
    Text title;
    std::optional<Text> location;
    std::optional<Text> notes;
    std::optional<Url> url;
    bool isAllDay = false;
    EventType type = EventType::event(EventStatus::unknown);
    CalendarModel calendar;
    std::vector<Participant> participants;
    std::optional<TimeZone> timeZone; // absent for floating items and subscribed calendars
    bool hasRecurrenceRules = false;

    friend bool operator==(const EventModel& a, const EventModel& b) {
        return sameBytes(a.id, b.id) && a.start == b.start && a.end == b.end && a.title == b.title &&
               a.location == b.location && a.notes == b.notes && a.url == b.url && a.isAllDay == b.isAllDay &&
               a.type == b.type && a.calendar == b.calendar && a.participants == b.participants &&
               a.timeZone == b.timeZone && a.hasRecurrenceRules == b.hasRecurrenceRules;
    }
};

} // namespace vantor
