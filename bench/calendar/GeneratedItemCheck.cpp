#include "bench/calendar/GeneratedItemCheck.h"

#include <cstdio>

#include "bench/support/GeneratedVdir.h"

namespace vantor::bench {
namespace {

// Every fifth item has the boss as organizer and attendee, and the user as attendee who has
// not answered yet.
std::vector<Participant> expectedParticipants(int index) {
    if (index % 5 != 0) {
        return {};
    }
    return {Participant{"Boss", EventStatus::accepted, true, false},
            Participant{"me@example.com", EventStatus::pending, false, true}};
}

std::optional<std::string> itemMismatch(const EventModel& item) {
    int index = -1;
    int calendar = -1;
    const std::string title(item.title.str());
    if (std::sscanf(title.c_str(), "Event %d of calendar %d", &index, &calendar) != 2) {
        return "an item titled \"" + title + "\"";
    }
    const std::string folder = "account" + std::to_string(calendar % 4) + "/calendar" + std::to_string(calendar);
    const bool allDay = index % 25 == 3;
    const bool inBerlin = index % 2 == 0 && !allDay;
    const std::vector<Participant> participants = expectedParticipants(index);
    const EventType type = EventType::event(participants.empty() ? EventStatus::unknown : EventStatus::pending);
    const bool whole = item.id.str() == folder + "/item-" + std::to_string(index) + ".ics" &&
                       item.calendar.id.str() == folder &&
                       item.calendar.account.str() == "account" + std::to_string(calendar % 4) &&
                       item.calendar.title.str() == "Calendar " + std::to_string(calendar) && item.location &&
                       item.location->str() == "Room " + std::to_string(index % 17) && !item.notes && !item.url &&
                       item.isAllDay == allDay && item.type == type && item.participants == participants &&
                       item.timeZone == (inBerlin ? std::optional(TimeZone{"Europe/Berlin"}) : std::nullopt) &&
                       item.hasRecurrenceRules == (index % 10 == 0) && item.end > item.start &&
                       item.end > gridStart() && item.start < gridEnd();
    if (!whole) {
        return "the item \"" + title + "\" differs from its file";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> generatedItemMismatch(const std::vector<EventModel>& items) {
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (auto mismatch = itemMismatch(items[at])) {
            return mismatch;
        }
        if (at > 0 && items[at].start < items[at - 1].start) {
            return "the items are not ordered by start";
        }
    }
    return std::nullopt;
}

} // namespace vantor::bench
