#include "settings/model/CalendarToggles.h"

#include <algorithm>

namespace vantor {
namespace {

bool holds(const std::vector<Text>& ids, const Text& id) {
    return std::any_of(ids.begin(), ids.end(), [&id](const Text& held) { return sameBytes(held, id); });
}

} // namespace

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
                 [&all](const Text& id) { return holds(all, id); });
    return ids;
}

std::vector<Text> toggledIds(const Text& identifier, std::vector<Text> ids) {
    if (holds(ids, identifier)) {
        std::erase_if(ids, [&identifier](const Text& id) { return sameBytes(id, identifier); });
    } else {
        ids.push_back(identifier);
    }
    return ids;
}

} // namespace vantor
