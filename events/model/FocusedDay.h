#pragma once

#include <vector>

#include "core/model/EventModel.h"
#include "core/model/TimePoint.h"

namespace vantor {

// The day the event list shows (the hovered day, else the selected one) with its items; when
// it is today, the incomplete reminders of earlier days come first.
struct FocusedDay {
    TimePoint date;
    std::vector<EventModel> events;

    friend bool operator==(const FocusedDay&, const FocusedDay&) = default;
};

} // namespace vantor
