#include "platform/eventstore/internal/ItemEdits.h"

#include "platform/eventstore/StoreError.h"
#include "platform/eventstore/internal/Expansion.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/ItemText.h"
#include "platform/eventstore/internal/OriginalText.h"
#include "platform/eventstore/internal/OverrideMarkers.h"
#include "platform/eventstore/internal/PropertyReaders.h"
#include "platform/eventstore/internal/RoundTrip.h"
#include "platform/eventstore/internal/TodoRepetitions.h"
#include "platform/eventstore/internal/UserAttendee.h"
#include "platform/eventstore/internal/Zones.h"

namespace vantor::store {
namespace {

// A calendar object parsed for an edit, and the text it was read from.
struct Editable {
    OriginalText original;
    ComponentPtr root;

    std::string written() { return original.write(root.get()); }
};

// Calendar objects nest three or four deep (VCALENDAR, VEVENT, VALARM); far deeper nesting is
// no calendar data, and comparing what it holds would cost work that grows with its square.
constexpr std::size_t deepestNesting = 16;

std::string notSaved(const EditContext& context, const std::string& what) {
    return "The change was not saved. The file " + context.identifier + " holds " + what +
           ", which Vantor Calendar cannot write back without losing it. The file is unchanged.";
}

Editable parseForEdit(const std::string& bytes, const EditContext& context) {
    // A file in UTF-16 is written back in UTF-8, as iCalendar files are.
    const std::string text = itemText(bytes);
    Editable object{OriginalText(text), nullptr};
    if (object.original.depth() > deepestNesting) {
        throw StoreError(StoreError::Code::wouldLoseContent,
                         notSaved(context, "sections nested more than " + std::to_string(deepestNesting) + " deep"));
    }
    object.root = parseComponent(object.original.parseable());
    if (object.root == nullptr || icalcomponent_isa(object.root.get()) != ICAL_VCALENDAR_COMPONENT) {
        throw StoreError(StoreError::Code::notFound, context.identifier + " holds no calendar object");
    }
    // An edit writes the whole file anew: refuse it when that would drop anything the file
    // holds (components and lines libical does not keep), rather than lose it silently.
    if (const auto lost = firstLoss(text, object.written())) {
        throw StoreError(StoreError::Code::wouldLoseContent, notSaved(context, lost->plain));
    }
    return object;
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
    takeOverrideMarkers(master, copy);
    for (const icalproperty_kind kind :
         {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY}) {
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

// Every ATTENDEE that names the user gets the answer: an invitation sent to two of the user's
// addresses is one person's, and an address left unanswered would still be asked.
void setUserStatus(icalcomponent* event, const EditContext& context, ParticipantStatus status) {
    bool answered = false;
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee != nullptr;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        if (!namesUser(attendee, context.userAddresses)) {
            continue;
        }
        // Replaced, not set in place: libical's setter frees an unknown value's text (an
        // "X-" or misspelt PARTSTAT) without forgetting it, and writing the file then reads
        // freed memory.
        icalproperty_remove_parameter_by_kind(attendee, ICAL_PARTSTAT_PARAMETER);
        icalproperty_add_parameter(attendee, icalparameter_new_partstat(partstatFor(status)));
        answered = true;
    }
    if (!answered) {
        throw StoreError(StoreError::Code::noCurrentUser, "You are not among the attendees of " + context.identifier);
    }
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

void removeAll(icalcomponent* component, icalproperty_kind kind) {
    while (icalproperty* property = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, property);
        icalproperty_free(property);
    }
}

// Sets the first property of a kind (added when missing) to a UTC time, dropping the
// parameters that described its old form.
void setUtcTime(icalcomponent* component, icalproperty_kind kind, TimePoint instant) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (property == nullptr) {
        property = icalproperty_new(kind);
        icalcomponent_add_property(component, property);
    }
    icalproperty_remove_parameter_by_kind(property, ICAL_VALUE_PARAMETER);
    icalproperty_remove_parameter_by_kind(property, ICAL_TZID_PARAMETER);
    icalproperty_set_value(property, icalvalue_new_datetime(utcTime(instant)));
}

// Marks a component as revised at `now` (RFC 5545 3.8.7.3). DTSTAMP tells the same in an object
// without METHOD; with one it tells when the object was sent, which stays.
void stampRevision(icalcomponent* root, icalcomponent* changed, TimePoint now) {
    setProperty(changed, icalproperty_new_lastmodified(utcTime(now)));
    if (icalcomponent_get_first_property(root, ICAL_METHOD_PROPERTY) == nullptr) {
        setProperty(changed, icalproperty_new_dtstamp(utcTime(now)));
    }
}

// When the to-do was due before the edit: its DUE, else its DTSTART and DURATION.
std::optional<TimePoint> formerDue(icalcomponent* todo, const std::optional<TimeSpec>& start, const FileZones& zones,
                                   const icaltimezone* userZone) {
    if (const auto due = timeOf(todo, ICAL_DUE_PROPERTY, zones)) {
        return due->instant(userZone);
    }
    icalvalue* duration =
        valueOfKind(icalcomponent_get_first_property(todo, ICAL_DURATION_PROPERTY), {ICAL_DURATION_VALUE});
    if (!start || duration == nullptr) {
        return std::nullopt;
    }
    return start->instant(userZone) + std::chrono::seconds(icaldurationtype_as_int(icalvalue_get_duration(duration)));
}

// Keeps DTSTART a time earlier than the new DUE (RFC 5545 3.8.2.3).
void keepStartBeforeDue(icalcomponent* todo, const TimeSpec& start, std::optional<TimePoint> oldDue, TimePoint due,
                        const icaltimezone* userZone) {
    const TimePoint startAt = start.instant(userZone);
    std::optional<TimePoint> newStart;
    if (startAt < due) {
        newStart = startAt;
    } else if (oldDue && *oldDue > startAt) {
        newStart = startAt + (due - *oldDue); // the time between start and due stays
    }
    if (!newStart) {
        removeAll(todo, ICAL_DTSTART_PROPERTY);
    } else if (start.isDate) {
        setUtcTime(todo, ICAL_DTSTART_PROPERTY, *newStart);
    } else if (*newStart != startAt) {
        setTime(todo, ICAL_DTSTART_PROPERTY, valueInFormOf(*newStart, start, userZone));
    }
}

void replaceAlarms(icalcomponent* todo, TimePoint due, const std::string& title) {
    while (icalcomponent* alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(todo, alarm);
        icalcomponent_free(alarm);
    }
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger = icaltriggertype_from_int(0);
    trigger.time = utcTime(due);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(title.empty() ? "Reminder" : title.c_str()));
    icalcomponent_add_component(todo, alarm);
}

} // namespace

std::string withParticipantStatus(const std::string& text, const EditContext& context, TimePoint occurrenceStart,
                                  ParticipantStatus status) {
    if (partstatFor(status) == ICAL_PARTSTAT_NONE) {
        throw StoreError(StoreError::Code::invalidArgument, "An answer of \"unknown\" cannot be written");
    }
    Editable object = parseForEdit(text, context);
    icalcomponent* root = object.root.get();
    const FileZones zones = fileZones(root);
    const auto answered = [&](icalcomponent* event) {
        setUserStatus(event, context, status);
        stampRevision(root, event, context.now);
        return object.written();
    };
    // An override named by its RECURRENCE-ID.
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event != nullptr;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const auto recurrenceId = timeOf(event, ICAL_RECURRENCEID_PROPERTY, zones);
        if (recurrenceId && recurrenceId->instant(context.userZone) == occurrenceStart) {
            return answered(event);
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
            icalcomponent* master = findMaster(root, series.uid.str());
            if (occurrence.occurrenceStart != occurrenceStart || master == nullptr) {
                continue;
            }
            if (!seriesMaster.details->hasRecurrenceRules) {
                return answered(master);
            }
            ComponentPtr override(makeOverride(master, seriesMaster, occurrence, context.userZone));
            setUserStatus(override.get(), context, status);
            icalcomponent* added = override.release();
            icalcomponent_add_component(root, added);
            stampRevision(root, added, context.now);
            return object.written();
        }
    }
    throw StoreError(StoreError::Code::notFound, "No occurrence of " + context.identifier + " at that time");
}

namespace {

void complete(icalcomponent* todo, TimePoint now) {
    setProperty(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    setProperty(todo, icalproperty_new_completed(utcTime(now)));
    setProperty(todo, icalproperty_new_percentcomplete(100));
}

void makeDue(Editable& object, icalcomponent* todo, const EditContext& context, TimePoint due) {
    const FileZones zones = fileZones(object.root.get());
    const auto start = timeOf(todo, ICAL_DTSTART_PROPERTY, zones);
    const auto oldDue = formerDue(todo, start, zones, context.userZone);
    const auto form = timeOf(todo, ICAL_DUE_PROPERTY, zones);
    if (form && !form->isDate) {
        setTime(todo, ICAL_DUE_PROPERTY, valueInFormOf(due, *form, context.userZone));
    } else {
        // DUE and DURATION may not stand together: a new DUE takes the DURATION's place.
        removeAll(todo, ICAL_DURATION_PROPERTY);
        setUtcTime(todo, ICAL_DUE_PROPERTY, due);
    }
    if (start) {
        keepStartBeforeDue(todo, *start, oldDue, due, context.userZone);
    }
    std::string title = textProperty(todo, ICAL_SUMMARY_PROPERTY).value_or("");
    if (object.original.isEmptyValue(title)) {
        title.clear();
    }
    replaceAlarms(todo, due, title);
}

// The repetition a repeating to-do stands at, as an item of its own changed by `change`: the
// same file with the to-do under a new UID, without repeats and without the other components
// of its UID (overrides of single repetitions).
template <typename Change>
std::string splitOff(const std::string& text, const EditContext& context, const Change& change) {
    Editable copy = parseForEdit(text, context);
    icalcomponent* root = copy.root.get();
    icalcomponent* todo = firstTodo(root, context);
    for (const icalcomponent_kind kind : {ICAL_VTODO_COMPONENT, ICAL_VEVENT_COMPONENT, ICAL_VJOURNAL_COMPONENT}) {
        for (icalcomponent* other = icalcomponent_get_first_component(root, kind); other != nullptr;) {
            icalcomponent* next = icalcomponent_get_next_component(root, kind);
            if (other != todo) {
                icalcomponent_remove_component(root, other);
                icalcomponent_free(other);
            }
            other = next;
        }
    }
    dropRepeats(todo);
    setProperty(todo, icalproperty_new_uid(context.splitOffUid.c_str()));
    change(copy, todo);
    stampRevision(root, todo, context.now);
    return copy.written();
}

// Moves a repeating to-do on past the repetition it stands at, which `change` makes into an item
// of its own; none when it stands at its last repetition.
template <typename Change>
std::optional<EditedItem> splitRepetition(const std::string& text, Editable& object, icalcomponent* todo,
                                          const EditContext& context, const Change& change) {
    if (!repeats(todo)) {
        return std::nullopt;
    }
    const FileZones zones = fileZones(object.root.get());
    const auto next = nextRepetition(object.root.get(), todo, zones, context.userZone);
    if (!next) {
        return std::nullopt;
    }
    EditedItem edited;
    edited.splitOff = splitOff(text, context, change);
    moveToRepetition(todo, *next, zones, context.userZone);
    stampRevision(object.root.get(), todo, context.now);
    edited.text = object.written();
    return edited;
}

} // namespace

EditedItem withCompletion(const std::string& text, const EditContext& context) {
    Editable object = parseForEdit(text, context);
    icalcomponent* todo = firstTodo(object.root.get(), context);
    const auto completeCopy = [&context](Editable&, icalcomponent* copy) { complete(copy, context.now); };
    if (auto split = splitRepetition(text, object, todo, context, completeCopy)) {
        return std::move(*split);
    }
    complete(todo, context.now);
    stampRevision(object.root.get(), todo, context.now);
    return EditedItem{object.written(), std::nullopt};
}

EditedItem withDue(const std::string& text, const EditContext& context, TimePoint due) {
    Editable object = parseForEdit(text, context);
    icalcomponent* todo = firstTodo(object.root.get(), context);
    const auto dueCopy = [&context, due](Editable& copy, icalcomponent* copyTodo) {
        makeDue(copy, copyTodo, context, due);
    };
    if (auto split = splitRepetition(text, object, todo, context, dueCopy)) {
        return std::move(*split);
    }
    // Its last repetition, made due again, would otherwise repeat from its new due time.
    dropRepeats(todo);
    makeDue(object, todo, context, due);
    stampRevision(object.root.get(), todo, context.now);
    return EditedItem{object.written(), std::nullopt};
}

} // namespace vantor::store
