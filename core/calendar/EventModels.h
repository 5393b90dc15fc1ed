#pragma once

#include <vector>

#include "core/dates/Calendar.h"
#include "core/model/EventModel.h"
#include "platform/eventstore/StoreEvent.h"

namespace vantor {

// The model values of the store's occurrences, in their order, each equal to what
// `StoreRecordMapping(calendar).eventModel` makes of it. The occurrences of one repeating
// VEVENT in one calendar differ only in their times, so such a VEVENT is converted once and
// its later occurrences copy that value with their own start, end and all-day reading. Each
// value is made in its place in the list, on the calling thread.
std::vector<EventModel> eventModels(std::vector<store::StoreEvent> events, const Calendar& calendar);

} // namespace vantor
