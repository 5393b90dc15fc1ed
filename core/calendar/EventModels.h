#pragma once

#include <vector>

#include "core/dates/Calendar.h"
#include "core/model/EventModel.h"
#include "platform/eventstore/StoreEvent.h"

namespace vantor {

// The model values of the store's occurrences, in their order, each equal to what
// `StoreRecordMapping(calendar).eventModel` makes of it. The occurrences of one VEVENT in one
// calendar differ only in their times, so each VEVENT is converted once and its occurrences
// take that value with their own start, end and all-day reading. The work is spread over the
// process's worker pool, which also lets go of the records as it goes.
std::vector<EventModel> eventModels(std::vector<store::StoreEvent> events, const Calendar& calendar);

} // namespace vantor
