#pragma once

#include <vector>

#include "platform/eventstore/internal/ParsedItem.h"

namespace vantor::store {

// One occurrence of a series, before it is tied to its calendar.
struct RawOccurrence {
    TimePoint start;
    TimePoint end;
    TimePoint occurrenceStart;
    const EventComponent* component = nullptr; // the master or the override it comes from
};

// Whether [start, end) overlaps [from, to); an occurrence of no length counts when it lies in it.
inline bool overlaps(TimePoint start, TimePoint end, TimePoint from, TimePoint to) {
    return start < to && (end > from || (start == end && start >= from));
}

// Every occurrence of the series overlapping [from, to): the master's repeats (RRULE, RDATE,
// less EXDATE and the occurrences that an override replaces) and the overrides, unsorted.
// Floating times and dates are read in `userZone`.
std::vector<RawOccurrence> expandSeries(const EventSeries& series, TimePoint from, TimePoint to,
                                        const icaltimezone* userZone);

} // namespace vantor::store
