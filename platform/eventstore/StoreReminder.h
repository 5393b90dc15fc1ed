#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/values/Text.h"
#include "core/values/TimePoint.h"
#include "platform/eventstore/StoreCalendar.h"

namespace vantor::store {

// The components of a reminder's due date as its DUE gives them. A DATE has no time of day;
// a floating time has no zone; a UTC time has the zone "UTC".
struct DueDate {
    int year = 0;
    int month = 0;
    int day = 0;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<std::string> timeZone;

    friend bool operator==(const DueDate&, const DueDate&) = default;
};

// One incomplete VTODO.
struct StoreReminder {
    Text itemIdentifier;
    DueDate due;
    TimePoint dueTime; // the due date as a point in time (dates and floating times in the user's zone)
    Text title;
    std::optional<Text> location;
    std::optional<Text> notes;
    std::optional<Text> url;
    std::shared_ptr<const StoreCalendar> calendar;
    std::optional<Text> timeZone; // as an event's: the IANA name of its zone, one text per name
    bool hasRecurrenceRules = false;
};

} // namespace vantor::store
