#include "platform/eventstore/internal/ItemEdits.h"

#include "platform/eventstore/StoreError.h"
#include "platform/eventstore/internal/Expansion.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/ItemText.h"
#include "platform/eventstore/internal/PropertyReaders.h"
#include "platform/eventstore/internal/RoundTrip.h"
#include "platform/eventstore/internal/Zones.h"

namespace vantor::store {
namespace {

ComponentPtr parseForEdit(const std::string& bytes, const EditContext& context) {
    // A file in UTF-16 is written back in UTF-8, as iCalendar files are.
    const std::string text = itemText(bytes);
    ComponentPtr root = parseComponent(text);
    if (root == nullptr || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        throw StoreError(StoreError::Code::notFound, context.identifier + " holds no calendar object");
    }
    // An edit writes the whole file anew: refuse it when that would drop anything the file
    // holds (components and lines libical does not keep), rather than lose it silently.
    if (const auto lost = firstLoss(text, serialize(root.get()))) {
        throw StoreError(StoreError::Code::wouldLoseContent,
                         context.identifier + " holds " + *lost +
                             ", which would be lost by writing the file anew; nothing was changed");
    }
    return root;
}

// The value to write for `instant` in the form of `form`: a date, a UTC time, or a wall-clock
// time in the form's zone (the user's for a floating time).
icaltimetype valueInFormOf(TimePoint instant, const TimeSpec& form, const icaltimezone* userZone) {
    icaltimetype value = localIn(instant, form.effectiveZone(userZone), form.isDate);
    if (!form.isDate && form.zone == zones::utc()) {
        value.zone = zones::utc();
    }
    return value;
}

std::optional<TimeSpec> timeOf(icalcomponent* component, icalproperty_kind kind, const FileZones& zones) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    icalvalue* value = valueOfKind(property, {ICAL_DATETIME_VALUE, ICAL_DATE_VALUE});
    if (value == nullptr) {
        return std::nullopt;
    }
    return timeSpec(property, icalvalue_get_datetime(value), zones);
}

std::string uidOf(icalcomponent* component) { return textProperty(component, ICAL_UID_PROPERTY).value_or(""); }

// The VEVENT of a UID without RECURRENCE-ID.
icalcomponent* findMaster(icalcomponent* root, std::string_view uid) {
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event != nullptr;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (uidOf(event) == uid && icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) == nullptr) {
            return event;
        }
    }
    return nullptr;
}

void setTime(icalcomponent* component, icalproperty_kind kind, icaltimetype value) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    icalproperty_set_value(property, icalvalue_new_datetimedate(value));
}

// A copy of the master that stands for one of its occurrences.
icalcomponent* makeOverride(icalcomponent* master, const EventComponent& parsed, const RawOccurrence& occurrence,
                            const icaltimezone* userZone) {
    icalcomponent* copy = icalcomponent_new_clone(master);
    for (const icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
                                         ICAL_EXRULE_PROPERTY}) {
        while (icalproperty* property = icalcomponent_get_first_property(copy, kind)) {
            icalcomponent_remove_property(copy, property);
            icalproperty_free(property);
        }
    }
    const icaltimetype start = valueInFormOf(occurrence.start, parsed.start, userZone);
    setTime(copy, ICAL_DTSTART_PROPERTY, start);
    icalproperty* recurrenceId = icalproperty_new_recurrenceid(start);
    icalproperty* dtstart = icalcomponent_get_first_property(copy, ICAL_DTSTART_PROPERTY);
    for (icalparameter* parameter = icalproperty_get_first_parameter(dtstart, ICAL_ANY_PARAMETER); parameter != nullptr;
         parameter = icalproperty_get_next_parameter(dtstart, ICAL_ANY_PARAMETER)) {
        icalproperty_add_parameter(recurrenceId, icalparameter_new_clone(parameter));
    }
    icalcomponent_add_property(copy, recurrenceId);
    if (parsed.end) {
        setTime(copy, ICAL_DTEND_PROPERTY, valueInFormOf(occurrence.end, *parsed.end, userZone));
    }
    return copy;
}

void setUserStatus(icalcomponent* event, const EditContext& context, ParticipantStatus status) {
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee != nullptr;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        icalvalue* value = valueOfKind(attendee, {ICAL_CALADDRESS_VALUE});
        if (value == nullptr || !isUserAddress(context.userAddresses, icalvalue_get_caladdress(value))) {
            continue;
        }
        // Replaced, not set in place: libical's setter frees an unknown value's text (an
        // "X-" or misspelt PARTSTAT) without forgetting it, and writing the file then reads
        // freed memory.
        icalproperty_remove_parameter_by_kind(attendee, ICAL_PARTSTAT_PARAMETER);
        icalproperty_add_parameter(attendee, icalparameter_new_partstat(partstatFor(status)));
        return;
    }
    throw StoreError(StoreError::Code::noCurrentUser, "You are not among the attendees of " + context.identifier);
}

icalcomponent* firstTodo(icalcomponent* root, const EditContext& context) {
    for (icalcomponent* todo = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); todo != nullptr;
         todo = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        if (icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY) == nullptr) {
            return todo;
        }
    }
    throw StoreError(StoreError::Code::notAReminder, context.identifier + " is not a reminder");
}

// Sets the first property of a kind to a new one's value, or adds the new one.
void setProperty(icalcomponent* component, icalproperty* replacement) {
    const icalproperty_kind kind = icalproperty_isa(replacement);
    if (icalproperty* existing = icalcomponent_get_first_property(component, kind)) {
        icalproperty_set_value(existing, icalvalue_new_clone(icalproperty_get_value(replacement)));
        icalproperty_free(replacement);
    } else {
        icalcomponent_add_property(component, replacement);
    }
}

icaltimetype utcTime(TimePoint instant) {
    icaltimetype value = icaltime_from_timet_with_zone(toSeconds(instant), 0, zones::utc());
    value.zone = zones::utc();
    return value;
}

void replaceAlarms(icalcomponent* todo, TimePoint due) {
    while (icalcomponent* alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(todo, alarm);
        icalcomponent_free(alarm);
    }
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger = icaltriggertype_from_int(0);
    trigger.time = utcTime(due);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    const auto summary = textProperty(todo, ICAL_SUMMARY_PROPERTY);
    icalcomponent_add_property(alarm,
                               icalproperty_new_description(summary && !summary->empty() ? summary->c_str() : "Reminder"));
    icalcomponent_add_component(todo, alarm);
}

} // namespace

std::string withParticipantStatus(const std::string& text, const EditContext& context, TimePoint occurrenceStart,
                                  ParticipantStatus status) {
    if (partstatFor(status) == ICAL_PARTSTAT_NONE) {
        throw StoreError(StoreError::Code::invalidArgument, "An answer of \"unknown\" cannot be written");
    }
    const ComponentPtr root = parseForEdit(text, context);
    const FileZones zones = fileZones(root.get());
    // An override named by its RECURRENCE-ID.
    for (icalcomponent* event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event != nullptr;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        const auto recurrenceId = timeOf(event, ICAL_RECURRENCEID_PROPERTY, zones);
        if (recurrenceId && recurrenceId->instant(context.userZone) == occurrenceStart) {
            setUserStatus(event, context, status);
            return serialize(root.get());
        }
    }
    // Else an occurrence that a master makes.
    ParsedItem parsed = parseItem(
        text, ParseContext{context.identifier, context.userAddresses, context.userZone, [](const std::string&) {}});
    const TimePoint probeEnd = occurrenceStart + std::chrono::milliseconds(1);
    for (EventSeries& series : parsed.series) {
        if (!series.master) {
            continue;
        }
        const EventSeries masterOnly{series.uid, std::move(series.master), {}};
        const EventComponent& seriesMaster = *masterOnly.master;
        for (const RawOccurrence& occurrence : expandSeries(masterOnly, occurrenceStart, probeEnd, context.userZone)) {
            icalcomponent* master = findMaster(root.get(), series.uid.str());
            if (occurrence.occurrenceStart != occurrenceStart || master == nullptr) {
                continue;
            }
            if (!seriesMaster.details->hasRecurrenceRules) {
                setUserStatus(master, context, status);
                return serialize(root.get());
            }
            ComponentPtr override(makeOverride(master, seriesMaster, occurrence, context.userZone));
            setUserStatus(override.get(), context, status);
            icalcomponent_add_component(root.get(), override.release());
            return serialize(root.get());
        }
    }
    throw StoreError(StoreError::Code::notFound, "No occurrence of " + context.identifier + " at that time");
}

std::string withCompletion(const std::string& text, const EditContext& context, TimePoint now) {
    const ComponentPtr root = parseForEdit(text, context);
    icalcomponent* todo = firstTodo(root.get(), context);
    setProperty(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    setProperty(todo, icalproperty_new_completed(utcTime(now)));
    setProperty(todo, icalproperty_new_percentcomplete(100));
    return serialize(root.get());
}

std::string withDue(const std::string& text, const EditContext& context, TimePoint due) {
    const ComponentPtr root = parseForEdit(text, context);
    const FileZones zones = fileZones(root.get());
    icalcomponent* todo = firstTodo(root.get(), context);
    if (const auto form = timeOf(todo, ICAL_DUE_PROPERTY, zones)) {
        setTime(todo, ICAL_DUE_PROPERTY, valueInFormOf(due, *form, context.userZone));
    } else {
        // DUE and DURATION may not stand together: a new DUE takes the DURATION's place.
        while (icalproperty* duration = icalcomponent_get_first_property(todo, ICAL_DURATION_PROPERTY)) {
            icalcomponent_remove_property(todo, duration);
            icalproperty_free(duration);
        }
        icalcomponent_add_property(todo, icalproperty_new_due(utcTime(due)));
    }
    replaceAlarms(todo, due);
    return serialize(root.get());
}

} // namespace vantor::store
