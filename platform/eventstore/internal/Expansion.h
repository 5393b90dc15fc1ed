#pragma once

#include <cstddef>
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
// Occurrences of one rule on one day of a window (a rule every four minutes fits), and of all
// the rules of one file that repeat more often than `ordinaryPerDay`: a cut-off rule shows its
// first occurrences of every day rather than the first days whole.
inline constexpr int occurrencesPerRuleAndDay = 400;
inline constexpr int occurrencesPerFileAndDay = 400;
// A rule that repeats no more often than this many times a day is never cut off by the
// others of its file.
inline constexpr int ordinaryPerDay = 48;
// Steps of all the rules of one file for one window, however many rules it has.
inline constexpr int stepsPerFileAndWindow = 400000;
// Steps of one file for one window while the store's lock is held (a changed file merged into
// the windows made before): a file that needs more is left for the window's next query, which
// expands it without the lock.
inline constexpr int stepsWhileLocked = 5000;
// Occurrences of all files in one window; past it the files that were cut off give way.
inline constexpr int occurrencesPerBucket = 200000;
// Steps of one rule before a window starts (rules with COUNT are counted from their start).
inline constexpr int stepsBeforeWindow = 50000;
// Occurrences a rule with COUNT may have; the rest are not shown.
inline constexpr int countedOccurrences = 50000;
} // namespace limits

// What the rules of one file may still take of one window: occurrences on each day of it, and
// steps. Shared by the file's series as they are expanded one after another.
class ExpansionBudget {
public:
    ExpansionBudget(TimePoint from, TimePoint to, int steps = limits::stepsPerFileAndWindow);

    // The day of the window an occurrence starting at `start` is counted on.
    std::size_t dayOf(TimePoint start) const;
    TimePoint dayStart(std::size_t day) const;
    bool isFull(std::size_t day) const { return perDay_[day] >= limits::occurrencesPerFileAndDay; }
    void take(std::size_t day) { ++perDay_[day]; }
    // Takes steps; false when the file has none left.
    bool step(int count = 1) {
        steps_ += count;
        return steps_ <= stepLimit_;
    }

    // Set when a rule was cut off.
    bool truncated = false;

private:
    TimePoint from_;
    std::vector<int> perDay_;
    int stepLimit_;
    int steps_ = 0;
};

// Every occurrence of the series overlapping [from, to): the master's repeats (RRULE, RDATE,
// less EXDATE and the occurrences that an override replaces) and the overrides, unsorted.
// Floating times and dates are read in `userZone`. The rules take from `budget` (a window's
// own when none is given), which says when one was cut off.
std::vector<RawOccurrence> expandSeries(const EventSeries& series, TimePoint from, TimePoint to,
                                        const icaltimezone* userZone, ExpansionBudget* budget = nullptr);

// The start of the master's last occurrence when every rule ends; none when one repeats
// without end, or when finding the end of a COUNT rule would take more than `budget` steps
// (the steps taken are subtracted from it).
std::optional<TimePoint> lastStartOf(const EventComponent& master, const icaltimezone* userZone, int& budget);

// The same, with the budget its file's parse gave it: found once, when first asked for, and
// kept with the master's rules. `userZone` is the one the file was parsed in.
std::optional<TimePoint> lastStartOf(const EventComponent& master, const icaltimezone* userZone);

// A DURATION in seconds, without overflow.
std::int64_t durationSeconds(const icaldurationtype& duration);

} // namespace vantor::store
