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

} // namespace

std::vector<EventModel> eventModels(std::vector<store::StoreEvent> events, const Calendar& calendar) {
    // One occurrence of each VEVENT stands for all of them.
    std::unordered_map<Source, std::size_t, SourceHash> sourceIndex;
    sourceIndex.reserve(events.size());
    std::vector<std::size_t> sourceOf(events.size());
    std::vector<store::StoreEvent> firsts;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto [at, added] =
            sourceIndex.try_emplace(Source{&events[i].details(), &events[i].calendar()}, firsts.size());
        if (added) {
            firsts.push_back(events[i]);
        }
        sourceOf[i] = at->second;
    }
    const std::vector<EventModel> converted = parallelMap<EventModel>(std::move(firsts), [&calendar] {
        return [mapping = StoreRecordMapping(calendar)](const store::StoreEvent& event) { return mapping.eventModel(event); };
    });
    // Copying a converted value is cheap next to converting it: one thread does it.
    const StoreRecordMapping mapping(calendar);
    std::vector<EventModel> models;
    models.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EventModel& model = models.emplace_back(converted[sourceOf[i]]);
        model.start = events[i].start();
        model.end = events[i].end();
        model.isAllDay = mapping.isAllDay(events[i]);
    }
    return models;
}

} // namespace vantor
