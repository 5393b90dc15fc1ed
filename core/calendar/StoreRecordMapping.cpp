#include "core/calendar/StoreRecordMapping.h"

#include <string_view>

#include "core/dates/DateComponents.h"
#include "core/dates/DateProvider.h"
#include "core/dates/DateRange.h"
#include "core/model/Url.h"

namespace vantor {
namespace {

std::optional<Url> optionalUrl(const std::optional<Text>& text) {
    if (!text) {
        return std::nullopt;
    }
    return Url::parse(text->str());
}

// The item's own zone; none for a floating item and for every item of a subscribed calendar.
std::optional<TimeZone> itemTimeZone(const store::StoreCalendar& calendar, const std::optional<Text>& zone) {
    if (calendar.isSubscribed() || !zone) {
        return std::nullopt;
    }
    return TimeZone{std::string(zone->str())};
}

// The address with every "mailto:" taken out, as a name for an attendee who has none.
std::string withoutMailto(std::string_view address) {
    static constexpr std::string_view scheme = "mailto:";
    std::string name;
    for (auto at = address.find(scheme); at != std::string_view::npos; at = address.find(scheme)) {
        name.append(address.substr(0, at));
        address.remove_prefix(at + scheme.size());
    }
    name.append(address);
    return name;
}

bool isOrganizer(const store::StoreAttendee& attendee, const store::StoreEvent& event) {
    return event.organizer() && attendee.url == event.organizer()->url;
}

DateComponents dueComponents(const store::DueDate& due) {
    DateComponents components;
    components.year = due.year;
    components.month = due.month;
    components.day = due.day;
    components.hour = due.hour;
    components.minute = due.minute;
    components.second = due.second;
    return components;
}

} // namespace

EventStatus eventStatus(store::ParticipantStatus status) {
    switch (status) {
    case store::ParticipantStatus::pending:
        return EventStatus::pending;
    case store::ParticipantStatus::accepted:
        return EventStatus::accepted;
    case store::ParticipantStatus::declined:
        return EventStatus::declined;
    case store::ParticipantStatus::tentative:
        return EventStatus::maybe;
    default:
        return EventStatus::unknown;
    }
}

StoreRecordMapping::StoreRecordMapping(Calendar currentCalendar) :
      calendar_(currentCalendar),
      gregorian_(Calendar::make("gregorian", currentCalendar.locale(), currentCalendar.timeZone())),
      dates_(std::make_shared<const DateProvider>(currentCalendar)), midnights_(currentCalendar) {}

CalendarModel StoreRecordMapping::calendarModel(const store::StoreCalendar& calendar) {
    return CalendarModel{calendar.identifier, calendar.sourceTitle, calendar.title, calendar.color};
}

EventModel StoreRecordMapping::eventModel(const store::StoreEvent& event) const {
    return EventModel{
        event.itemIdentifier(),
        event.start(),
        event.end(),
        event.title(),
        event.location(),
        event.notes(),
        optionalUrl(event.url()),
        isAllDay(event),
        eventType(event),
        calendarModel(event.calendar()),
        participants(event),
        itemTimeZone(event.calendar(), event.timeZone()),
        event.hasRecurrenceRules(),
    };
}

std::optional<EventModel> StoreRecordMapping::reminderModel(const store::StoreReminder& reminder) const {
    if (!reminder.calendar) {
        return std::nullopt;
    }
    // A due time in a zone of its own names one instant, which the store has resolved with
    // the file's zone; dates and floating times are Gregorian fields read in the user's zone.
    const std::optional<TimePoint> start = reminder.due.timeZone ? std::optional<TimePoint>(reminder.dueTime)
                                                                 : gregorian_.date(dueComponents(reminder.due));
    if (!start) {
        return std::nullopt;
    }
    const TimePoint end = calendar_.dateBySettingTime(23, 59, 59, *start).value_or(*start);
    return EventModel{
        reminder.itemIdentifier,
        *start,
        end,
        reminder.title,
        reminder.location,
        reminder.notes,
        optionalUrl(reminder.url),
        !reminder.due.hour.has_value(),
        EventType::reminder(),
        calendarModel(*reminder.calendar),
        {},
        itemTimeZone(*reminder.calendar, reminder.timeZone),
        reminder.hasRecurrenceRules,
    };
}

bool StoreRecordMapping::isAllDay(const store::StoreEvent& event) const {
    if (event.isAllDay()) {
        return true;
    }
    // Most events start well into their day: they cannot start at midnight, and the calendar
    // need not be asked. The three tests are pure, so the cheapest goes first.
    if (!midnights_.mayBeInFirstMinute(event.start())) {
        return false;
    }
    const DateRange range(event.start(), event.end(), dates_);
    return range.startsMidnight() && range.endsMidnight() && !range.isSingleDay();
}

EventType StoreRecordMapping::eventType(const store::StoreEvent& event) {
    if (event.isBirthday()) {
        return EventType::birthday();
    }
    if (const auto& attendees = event.attendees()) {
        for (const store::StoreAttendee& attendee : *attendees) {
            if (attendee.isCurrentUser) {
                return EventType::event(eventStatus(attendee.participantStatus));
            }
        }
    }
    return EventType::event(EventStatus::unknown);
}

std::vector<Participant> StoreRecordMapping::participants(const store::StoreEvent& event) {
    std::vector<Participant> result;
    bool organizerListed = false;
    if (const auto& attendees = event.attendees()) {
        result.reserve(attendees->size() + 1);
        for (const store::StoreAttendee& attendee : *attendees) {
            result.push_back(participant(attendee, event));
            organizerListed = organizerListed || result.back().isOrganizer;
        }
    }
    if (event.organizer() && !organizerListed) {
        result.push_back(participant(*event.organizer(), event));
    }
    return result;
}

Participant StoreRecordMapping::participant(const store::StoreAttendee& attendee, const store::StoreEvent& event) {
    return Participant{
        attendee.name ? *attendee.name : Text(withoutMailto(attendee.url.str())),
        eventStatus(attendee.participantStatus),
        isOrganizer(attendee, event),
        attendee.isCurrentUser,
    };
}

} // namespace vantor
