#pragma once

#include <optional>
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

// What one file may make the store do: a rule that repeats every second, or counts a billion
// times, is cut off here, and the cut is reported rather than waited for.
namespace limits {
// Occurrences of one rule, and of one file, within one window (a cached bucket of 32 days:
// a rule every five minutes fits).
inline constexpr int occurrencesPerWindow = 10000;
// Occurrences of all files in one window; past it the files that were cut off give way.
inline constexpr int occurrencesPerBucket = 200000;
// Steps of one rule before a window starts (rules with COUNT are counted from their start).
inline constexpr int stepsBeforeWindow = 50000;
// Occurrences a rule with COUNT may have; the rest are not shown.
inline constexpr int countedOccurrences = 50000;
} // namespace limits

// Every occurrence of the series overlapping [from, to): the master's repeats (RRULE, RDATE,
// less EXDATE and the occurrences that an override replaces) and the overrides, unsorted.
// Floating times and dates are read in `userZone`. `truncated`, when given, is set when a
// rule was cut off at one of the limits.
std::vector<RawOccurrence> expandSeries(const EventSeries& series, TimePoint from, TimePoint to,
                                        const icaltimezone* userZone, bool* truncated = nullptr);

// The start of the master's last occurrence when every rule ends; none when one repeats
// without end, or when finding the end of a COUNT rule would take more than `budget` steps
// (the steps taken are subtracted from it).
std::optional<TimePoint> lastStartOf(const EventComponent& master, const icaltimezone* userZone, int& budget);

// A DURATION in seconds, without overflow.
std::int64_t durationSeconds(const icaldurationtype& duration);

} // namespace vantor::store
