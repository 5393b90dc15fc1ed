#include "platform/eventstore/internal/ItemParser.h"

#include <map>

#include "platform/eventstore/internal/PropertyReaders.h"

namespace vantor::store {
namespace {

// A DATE or DATE-TIME property's value; none when absent or of another type.
std::optional<TimeSpec> timeProperty(icalcomponent* component, icalproperty_kind kind, const FileZones& zones) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    icalvalue* value = valueOfKind(property, {ICAL_DATETIME_VALUE, ICAL_DATE_VALUE});
    if (value == nullptr) {
        return std::nullopt;
    }
    const icaltimetype time = icalvalue_get_datetime(value);
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) {
        return std::nullopt;
    }
    return timeSpec(property, time, zones);
}

std::vector<TimeSpec> exceptionDates(icalcomponent* component, const FileZones& zones) {
    std::vector<TimeSpec> dates;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY);
         property != nullptr; property = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        if (icalvalue* value = valueOfKind(property, {ICAL_DATETIME_VALUE, ICAL_DATE_VALUE})) {
            const icaltimetype time = icalvalue_get_datetime(value);
            if (!icaltime_is_null_time(time) && icaltime_is_valid_time(time)) {
                dates.push_back(timeSpec(property, time, zones));
            }
        }
    }
    return dates;
}

std::vector<RecurrenceDate> recurrenceDates(icalcomponent* component, const FileZones& zones,
                                            const icaltimezone* userZone) {
    std::vector<RecurrenceDate> dates;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
         property != nullptr; property = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        icalvalue* value = valueOfKind(property, {ICAL_DATETIME_VALUE, ICAL_DATE_VALUE, ICAL_PERIOD_VALUE});
        if (value == nullptr) {
            continue;
        }
        if (icalvalue_isa(value) != ICAL_PERIOD_VALUE) {
            const icaltimetype time = icalvalue_get_datetime(value);
            if (!icaltime_is_null_time(time) && icaltime_is_valid_time(time)) {
                dates.push_back({timeSpec(property, time, zones), std::nullopt, std::nullopt});
            }
            continue;
        }
        const icalperiodtype period = icalvalue_get_period(value);
        if (icaltime_is_null_time(period.start) || !icaltime_is_valid_time(period.start)) {
            continue;
        }
        RecurrenceDate date{timeSpec(property, period.start, zones), std::nullopt, std::nullopt};
        if (!icaltime_is_null_time(period.end) && icaltime_is_valid_time(period.end)) {
            date.periodEnd = timeSpec(property, period.end, zones).instant(userZone);
        } else if (!icaldurationtype_is_bad_duration(period.duration)) {
            date.periodDuration = period.duration;
        }
        dates.push_back(date);
    }
    return dates;
}

std::vector<icalrecurrencetype> rules(icalcomponent* component) {
    std::vector<icalrecurrencetype> result;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
         property != nullptr; property = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        if (icalvalue* value = valueOfKind(property, {ICAL_RECUR_VALUE})) {
            const icalrecurrencetype rule = icalvalue_get_recur(value);
            if (rule.freq != ICAL_NO_RECURRENCE) {
                result.push_back(rule);
            }
        }
    }
    return result;
}

std::optional<icaldurationtype> duration(icalcomponent* component) {
    icalvalue* value = valueOfKind(icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY),
                                   {ICAL_DURATION_VALUE});
    if (value == nullptr) {
        return std::nullopt;
    }
    const icaldurationtype result = icalvalue_get_duration(value);
    return icaldurationtype_is_bad_duration(result) ? std::nullopt : std::optional(result);
}

std::string uidOf(icalcomponent* component) {
    return textProperty(component, ICAL_UID_PROPERTY).value_or("");
}

EventComponent eventComponent(icalcomponent* component, const TimeSpec& start, const FileZones& zones,
                              const ParseContext& context) {
    EventComponent event;
    event.start = start;
    event.end = timeProperty(component, ICAL_DTEND_PROPERTY, zones);
    event.duration = duration(component);
    event.rules = rules(component);
    event.recurrenceDates = recurrenceDates(component, zones, context.userZone);
    event.exceptionDates = exceptionDates(component, zones);
    event.recurrenceId = timeProperty(component, ICAL_RECURRENCEID_PROPERTY, zones);

    auto details = std::make_shared<EventDetails>();
    details->itemIdentifier = context.identifier;
    details->title = textProperty(component, ICAL_SUMMARY_PROPERTY).value_or("");
    details->location = textProperty(component, ICAL_LOCATION_PROPERTY);
    details->notes = textProperty(component, ICAL_DESCRIPTION_PROPERTY);
    details->url = textProperty(component, ICAL_URL_PROPERTY);
    details->isAllDay = start.isDate;
    details->attendees = attendees(component, context.userAddresses);
    details->organizer = organizer(component, context.userAddresses);
    details->timeZone = itemZone(icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY), start);
    details->hasRecurrenceRules = !event.rules.empty() || !event.recurrenceDates.empty();
    event.details = std::move(details);
    return event;
}

DueDate dueDate(const TimeSpec& due, std::optional<std::string> zone) {
    DueDate result{due.local.year, due.local.month, due.local.day, std::nullopt, std::nullopt, std::nullopt,
                   std::move(zone)};
    if (!due.isDate) {
        result.hour = due.local.hour;
        result.minute = due.local.minute;
        result.second = due.local.second;
    }
    return result;
}

ReminderRecord reminderRecord(icalcomponent* component, const FileZones& zones, const ParseContext& context) {
    ReminderRecord record;
    StoreReminder& reminder = record.reminder;
    reminder.itemIdentifier = context.identifier;
    reminder.title = textProperty(component, ICAL_SUMMARY_PROPERTY).value_or("");
    reminder.location = textProperty(component, ICAL_LOCATION_PROPERTY);
    reminder.notes = textProperty(component, ICAL_DESCRIPTION_PROPERTY);
    reminder.url = textProperty(component, ICAL_URL_PROPERTY);
    reminder.hasRecurrenceRules = !rules(component).empty() ||
                                  icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY) != nullptr;
    if (const auto due = timeProperty(component, ICAL_DUE_PROPERTY, zones)) {
        icalproperty* property = icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY);
        record.hasDue = true;
        reminder.due = dueDate(*due, reportedZone(property, *due));
        reminder.dueTime = due->instant(context.userZone);
        reminder.timeZone = itemZone(property, *due);
    }
    const icalproperty_status status = icalcomponent_get_status(component);
    record.isIncomplete = status != ICAL_STATUS_COMPLETED && status != ICAL_STATUS_CANCELLED &&
                          icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY) == nullptr;
    return record;
}

void addEvent(icalcomponent* component, const FileZones& zones, const ParseContext& context,
              std::map<std::string, EventSeries>& series) {
    const auto start = timeProperty(component, ICAL_DTSTART_PROPERTY, zones);
    if (!start) {
        context.warn("skipping an event without a readable DTSTART in " + context.identifier);
        return;
    }
    EventComponent event = eventComponent(component, *start, zones, context);
    EventSeries& entry = series[uidOf(component)];
    if (event.recurrenceId) {
        entry.overrides.push_back(std::move(event));
    } else if (!entry.master) {
        entry.master = std::move(event);
    } else {
        context.warn("skipping a second event with the same UID in " + context.identifier);
    }
}

// An override is an occurrence of a repeating event: it reports the master's repeats.
void markOverrides(EventSeries& series) {
    if (!series.master || !series.master->details->hasRecurrenceRules) {
        return;
    }
    for (EventComponent& event : series.overrides) {
        auto details = std::make_shared<EventDetails>(*event.details);
        details->hasRecurrenceRules = true;
        event.details = std::move(details);
    }
}

} // namespace

ParsedItem parseItem(const std::string& text, const ParseContext& context) {
    const ComponentPtr root = parseComponent(text);
    if (root == nullptr || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        throw MalformedItem("no VCALENDAR object");
    }
    const FileZones zones = fileZones(root.get());
    std::map<std::string, EventSeries> series;
    ParsedItem item;
    item.identifier = context.identifier;
    for (icalcomponent* component = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT);
         component != nullptr; component = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(component);
        if (kind == ICAL_VEVENT_COMPONENT) {
            addEvent(component, zones, context, series);
        } else if (kind == ICAL_VTODO_COMPONENT &&
                   icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY) == nullptr) {
            item.reminders.push_back(reminderRecord(component, zones, context));
        }
    }
    for (auto& [uid, entry] : series) {
        entry.uid = uid;
        markOverrides(entry);
        item.series.push_back(std::move(entry));
    }
    if (!item.hasEvents() && !item.hasReminders()) {
        throw MalformedItem("no event or task that can be read");
    }
    return item;
}

} // namespace vantor::store
