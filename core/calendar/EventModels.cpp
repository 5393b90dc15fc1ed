#include "core/calendar/EventModels.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/calendar/StoreRecordMapping.h"

namespace vantor {
namespace {

// A VEVENT as read from one calendar: what an occurrence shares with its siblings.
struct Source {
    const store::EventDetails* details = nullptr;
    const store::StoreCalendar* calendar = nullptr;

    friend bool operator==(const Source&, const Source&) = default;
};

// Where the first occurrence of each repeating source was converted. A month holds thousands
// of occurrences, so the table is open-addressed: a lookup neither allocates nor follows a node.
class FirstOccurrences {
public:
    explicit FirstOccurrences(std::size_t expected) :
          slots_(std::bit_ceil(2 * expected + 2)), shift_(64 - std::countr_zero(slots_.size())) {}

    // The place of the source's first occurrence; `place` when the source comes for the first
    // time, which is then remembered as its place.
    std::size_t firstPlace(const Source& source, std::size_t place) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = slotOf(source);; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.source.details == nullptr) {
                slot = Slot{source, place};
                return place;
            }
            if (slot.source == source) {
                return slot.place;
            }
        }
    }

private:
    struct Slot {
        Source source;
        std::size_t place = 0;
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
};

std::size_t repeatingCount(const std::vector<store::StoreEvent>& events) {
    std::size_t count = 0;
    for (const store::StoreEvent& event : events) {
        count += event.hasRecurrenceRules() ? 1 : 0;
    }
    return count;
}

} // namespace

std::vector<EventModel> eventModels(std::vector<store::StoreEvent> events, const Calendar& calendar) {
    std::vector<EventModel> models;
    if (events.empty()) {
        return models;
    }
    // Each model is made in its place, once: no empty value is written first and replaced.
    models.reserve(events.size());
    const StoreRecordMapping mapping(calendar);
    // Only a series has several occurrences in one answer; a single event is converted as it comes.
    FirstOccurrences firsts(repeatingCount(events));
    for (const store::StoreEvent& event : events) {
        if (!event.hasRecurrenceRules()) {
            models.push_back(mapping.eventModel(event));
            continue;
        }
        const std::size_t first = firsts.firstPlace(Source{&event.details(), &event.calendar()}, models.size());
        if (first == models.size()) {
            models.push_back(mapping.eventModel(event));
            continue;
        }
        // A later occurrence of a series takes the first one's value with its own times. The
        // models' room was reserved, so the first one stays where it is while it is copied.
        EventModel& model = models.emplace_back(models[first]);
        model.start = event.start();
        model.end = event.end();
        model.isAllDay = mapping.isAllDay(event);
    }
    return models;
}

} // namespace vantor
