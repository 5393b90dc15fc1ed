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
// due date as start and 23:59:59 of that day as end.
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

    friend bool operator==(const EventModel&, const EventModel&) = default;
};

} // namespace vantor
