#include "platform/eventstore/internal/ReminderIndex.h"

#include <algorithm>

namespace vantor::store {

const std::vector<ReminderIndex::Entry>& ReminderIndex::entries(const CalendarIndex& calendars) {
    if (entries_) {
        return *entries_;
    }
    std::vector<Entry> entries;
    for (const CalendarEntry* calendar : calendars.bySlot()) {
        for (const auto& [name, item] : calendar->items) {
            if (!item.parsed) {
                continue;
            }
            for (const ReminderRecord& record : item.parsed->reminders) {
                if (record.hasDue && record.isIncomplete) {
                    entries.push_back({&record.reminder, calendar->slot});
                }
            }
        }
    }
    // Stable, so that reminders of one file due at the same time keep the file's order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.reminder->dueTime != b.reminder->dueTime) {
            return a.reminder->dueTime < b.reminder->dueTime;
        }
        return a.reminder->itemIdentifier.str() < b.reminder->itemIdentifier.str();
    });
    return entries_.emplace(std::move(entries));
}

std::vector<StoreReminder> ReminderIndex::dueIn(TimePoint from, TimePoint to, const std::vector<bool>& wantedSlots,
                                                const CalendarIndex& calendars) {
    const std::vector<Entry>& all = entries(calendars);
    auto entry =
        std::partition_point(all.begin(), all.end(), [from](const Entry& e) { return e.reminder->dueTime < from; });
    std::vector<StoreReminder> result;
    for (; entry != all.end() && entry->reminder->dueTime < to; ++entry) {
        if (wantedSlots[entry->slot]) {
            result.push_back(*entry->reminder);
            result.back().calendar = calendars.bySlot()[entry->slot]->calendar;
        }
    }
    return result;
}

} // namespace vantor::store
