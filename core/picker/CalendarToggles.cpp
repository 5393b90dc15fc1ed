#include "core/picker/CalendarToggles.h"

#include <algorithm>

namespace vantor {

std::vector<Text> calendarIds(const std::vector<CalendarModel>& calendars) {
    std::vector<Text> ids;
    ids.reserve(calendars.size());
    for (const CalendarModel& calendar : calendars) {
        ids.push_back(calendar.id);
    }
    return ids;
}

std::vector<Text> effectiveIds(const std::optional<std::vector<Text>>& stored, const std::vector<Text>& all) {
    if (!stored) {
        return all;
    }
    std::vector<Text> ids;
    std::copy_if(stored->begin(), stored->end(), std::back_inserter(ids),
                 [&all](const Text& id) { return std::find(all.begin(), all.end(), id) != all.end(); });
    return ids;
}

std::vector<Text> toggledIds(const Text& identifier, std::vector<Text> ids) {
    if (std::find(ids.begin(), ids.end(), identifier) != ids.end()) {
        std::erase(ids, identifier);
    } else {
        ids.push_back(identifier);
    }
    return ids;
}

} // namespace vantor
