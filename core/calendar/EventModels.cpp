#include "core/calendar/EventModels.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/calendar/StoreRecordMapping.h"
#include "platform/threads/ParallelFor.h"

namespace vantor {
namespace {

// A VEVENT as read from one calendar: what an occurrence shares with its siblings.
struct Source {
    const store::EventDetails* details = nullptr;
    const store::StoreCalendar* calendar = nullptr;

    friend bool operator==(const Source&, const Source&) = default;
};

// Numbers sources in the order they first come. A month holds thousands of occurrences, so
// the table is open-addressed: a lookup neither allocates nor follows a node.
class SourceNumbers {
public:
    explicit SourceNumbers(std::size_t expected) :
          slots_(std::bit_ceil(2 * expected + 2)), shift_(64 - std::countr_zero(slots_.size())) {}

    // The source's number, and whether it came for the first time.
    std::pair<std::uint32_t, bool> number(const Source& source) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = slotOf(source);; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.source.details == nullptr) {
                slot = Slot{source, count_};
                return {count_++, true};
            }
            if (slot.source == source) {
                return {slot.number, false};
            }
        }
    }

private:
    struct Slot {
        Source source;
        std::uint32_t number = 0;
    };

    // Fibonacci hashing: addresses share their low bits, the product's high bits do not.
    std::size_t slotOf(const Source& source) const {
        const auto details = reinterpret_cast<std::uintptr_t>(source.details);
        const auto calendar = reinterpret_cast<std::uintptr_t>(source.calendar);
        const std::uint64_t mixed = (details ^ (calendar * 31)) * 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(mixed >> shift_);
    }

    std::vector<Slot> slots_;
    int shift_;
    std::uint32_t count_ = 0;
};

// The occurrences grouped by source: those of source k are
// `occurrences[begin[k]] ... occurrences[begin[k + 1] - 1]`, in their order.
struct OccurrencesBySource {
    std::vector<std::uint32_t> begin;
    std::vector<std::uint32_t> occurrences;
};

OccurrencesBySource groupBySource(const std::vector<store::StoreEvent>& events) {
    SourceNumbers sources(events.size());
    std::vector<std::uint32_t> sourceOf(events.size());
    std::vector<std::uint32_t> counts;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto [source, added] = sources.number(Source{&events[i].details(), &events[i].calendar()});
        if (added) {
            counts.push_back(0);
        }
        ++counts[source];
        sourceOf[i] = source;
    }
    OccurrencesBySource grouped;
    grouped.begin.resize(counts.size() + 1, 0);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        grouped.begin[k + 1] = grouped.begin[k] + counts[k];
    }
    grouped.occurrences.resize(events.size());
    std::vector<std::uint32_t> next(grouped.begin.begin(), grouped.begin.end() - 1);
    for (std::size_t i = 0; i < events.size(); ++i) {
        grouped.occurrences[next[sourceOf[i]]++] = static_cast<std::uint32_t>(i);
    }
    return grouped;
}

// The sources in calendar order, cut into runs of about `size` occurrences: run r takes
// `order[starts[r]] ... order[starts[r + 1] - 1]`.
struct SourceRuns {
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> starts;

    std::size_t count() const { return starts.size() - 1; }
};

SourceRuns runsOfSources(const std::vector<store::StoreEvent>& events, const OccurrencesBySource& grouped,
                         std::size_t size) {
    const std::size_t sourceCount = grouped.begin.size() - 1;
    SourceRuns runs;
    runs.order.resize(sourceCount);
    for (std::uint32_t k = 0; k < sourceCount; ++k) {
        runs.order[k] = k;
    }
    const auto calendarOf = [&](std::uint32_t k) { return &events[grouped.occurrences[grouped.begin[k]]].calendar(); };
    std::stable_sort(runs.order.begin(), runs.order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return std::less<>()(calendarOf(a), calendarOf(b)); });
    runs.starts.push_back(0);
    std::size_t inRun = 0;
    for (std::uint32_t at = 0; at < sourceCount; ++at) {
        if (inRun >= size) {
            runs.starts.push_back(at);
            inRun = 0;
        }
        inRun += grouped.begin[runs.order[at] + 1] - grouped.begin[runs.order[at]];
    }
    runs.starts.push_back(static_cast<std::uint32_t>(sourceCount));
    return runs;
}

// The stretch before the latest start whose days are looked up ahead: a month's grid and more.
constexpr std::chrono::hours daysLearnedAhead{24 * 62};

} // namespace

std::vector<EventModel> eventModels(std::vector<store::StoreEvent> events, const Calendar& calendar) {
    std::vector<EventModel> models(events.size());
    if (events.empty()) {
        return models;
    }
    // Each VEVENT is converted once, and its occurrences take that value with their own times.
    // A run of the pool converts its VEVENTs and fills in their occurrences, so one pass does
    // both, and a value's texts are counted up by the one thread that copies them.
    const OccurrencesBySource grouped = groupBySource(events);
    constexpr std::size_t occurrencesPerRun = 512;
    const SourceRuns runs = runsOfSources(events, grouped, occurrencesPerRun);
    // The occurrences start on a few dozen days: each is looked up once here, not once a run.
    StoreRecordMapping prototype(calendar);
    const TimePoint lastStart = events.back().start();
    prototype.learnDays(std::max(events.front().start(), lastStart - daysLearnedAhead), lastStart);
    threads::parallelFor(runs.count(), [&](std::size_t run) {
        const StoreRecordMapping mapping = prototype;
        for (std::uint32_t at = runs.starts[run]; at < runs.starts[run + 1]; ++at) {
            const std::uint32_t source = runs.order[at];
            const std::uint32_t first = grouped.begin[source];
            const std::uint32_t last = grouped.begin[source + 1] - 1;
            EventModel value = mapping.eventModel(events[grouped.occurrences[first]]);
            for (std::uint32_t n = first + 1; n <= last; ++n) {
                // The record is let go of here, on the run's thread, rather than with all the
                // others once the conversion is done.
                const store::StoreEvent occurrence = std::move(events[grouped.occurrences[n]]);
                EventModel& model = models[grouped.occurrences[n]];
                model = value;
                model.start = occurrence.start();
                model.end = occurrence.end();
                model.isAllDay = mapping.isAllDay(occurrence);
            }
            const store::StoreEvent released = std::move(events[grouped.occurrences[first]]);
            models[grouped.occurrences[first]] = std::move(value);
        }
    });
    return models;
}

} // namespace vantor
