#include "core/calendar/EventModels.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

#include "core/calendar/ParallelMap.h"
#include "core/calendar/StoreRecordMapping.h"

namespace vantor {
namespace {

// A VEVENT as read from one calendar: what an occurrence shares with its siblings.
struct Source {
    const store::EventDetails* details;
    const store::StoreCalendar* calendar;

    friend bool operator==(const Source&, const Source&) = default;
};

struct SourceHash {
    std::size_t operator()(const Source& source) const {
        const std::size_t a = std::hash<const void*>{}(source.details);
        const std::size_t b = std::hash<const void*>{}(source.calendar);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};

// One occurrence, and the index of its VEVENT among the converted ones.
struct Occurrence {
    store::StoreEvent event;
    std::size_t source;
};

} // namespace

std::vector<EventModel> eventModels(std::vector<store::StoreEvent> events, const Calendar& calendar) {
    // One occurrence of each VEVENT stands for all of them.
    std::unordered_map<Source, std::size_t, SourceHash> sourceIndex;
    sourceIndex.reserve(events.size());
    std::vector<std::size_t> occurrencesOfSource;
    std::vector<store::StoreEvent> firsts;
    std::vector<Occurrence> occurrences;
    occurrences.reserve(events.size());
    for (store::StoreEvent& event : events) {
        const auto [at, added] = sourceIndex.try_emplace(Source{&event.details(), &event.calendar()}, firsts.size());
        if (added) {
            firsts.push_back(event);
            occurrencesOfSource.push_back(0);
        }
        ++occurrencesOfSource[at->second];
        occurrences.push_back(Occurrence{std::move(event), at->second});
    }
    std::vector<EventModel> converted = parallelMap<EventModel>(std::move(firsts), [&calendar] {
        return [mapping = StoreRecordMapping(calendar)](const store::StoreEvent& event) { return mapping.eventModel(event); };
    });
    // A month holds thousands of occurrences: copying each one's value, reading its day rule
    // and letting go of its record take longer than the conversions, so they are spread over
    // the pool as well. The value of a VEVENT with one occurrence is that occurrence's own,
    // and moves to it.
    return parallelMap<EventModel>(std::move(occurrences), [&] {
        return [&, mapping = StoreRecordMapping(calendar)](Occurrence occurrence) {
            if (occurrencesOfSource[occurrence.source] == 1) {
                return std::move(converted[occurrence.source]);
            }
            EventModel model = converted[occurrence.source];
            model.start = occurrence.event.start();
            model.end = occurrence.event.end();
            model.isAllDay = mapping.isAllDay(occurrence.event);
            return model;
        };
    });
}

} // namespace vantor
