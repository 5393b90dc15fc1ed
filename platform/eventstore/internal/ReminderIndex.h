#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/eventstore/internal/CalendarIndex.h"

namespace vantor::store {

// The incomplete reminders with a due date of every calendar, sorted by due date and then
// item identifier, so that a window is found without looking at every item. Made from the
// index when first asked; it points into the index, so it must be cleared whenever the index
// changes.
class ReminderIndex {
public:
    // The reminders due in [from, to) in the wanted calendar slots, each with its calendar.
    std::vector<StoreReminder> dueIn(TimePoint from, TimePoint to, const std::vector<bool>& wantedSlots,
                                     const CalendarIndex& calendars);

    void clear() { entries_.reset(); }

private:
    struct Entry {
        const StoreReminder* reminder;
        std::uint32_t slot;
    };

    const std::vector<Entry>& entries(const CalendarIndex& calendars);

    std::optional<std::vector<Entry>> entries_;
};

} // namespace vantor::store
