#include "platform/eventstore/internal/TodoRepetitions.h"

#include <initializer_list>

#include "platform/eventstore/internal/Expansion.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/Zones.h"

namespace vantor::store {
namespace {

constexpr std::initializer_list<icalproperty_kind> repeatKinds{ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY,
                                                               ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY};

// The property the repetitions are counted from: DTSTART, else DUE (RFC 5545 ties the rules to
// DTSTART; todo programs that write only DUE repeat that).
icalproperty* baseOf(icalcomponent* todo) {
    icalproperty* start = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
    return start != nullptr ? start : icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
}

// An event with the to-do's start and repeats, whose occurrences are the to-do's repetitions.
std::string repetitionsAsEvent(icalcomponent* root, icalcomponent* todo, icalproperty* base) {
    const ComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    for (icalcomponent* zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); zone != nullptr;
         zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(zone));
    }
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid("repetitions"));
    icalproperty* start = icalproperty_new(ICAL_DTSTART_PROPERTY);
    icalproperty_set_value(start, icalvalue_new_clone(icalproperty_get_value(base)));
    for (icalparameter* parameter = icalproperty_get_first_parameter(base, ICAL_ANY_PARAMETER); parameter != nullptr;
         parameter = icalproperty_get_next_parameter(base, ICAL_ANY_PARAMETER)) {
        icalproperty_add_parameter(start, icalparameter_new_clone(parameter));
    }
    icalcomponent_add_property(event, start);
    for (const icalproperty_kind kind : repeatKinds) {
        for (icalproperty* property = icalcomponent_get_first_property(todo, kind); property != nullptr;
             property = icalcomponent_get_next_property(todo, kind)) {
            icalcomponent_add_property(event, icalproperty_new_clone(property));
        }
    }
    icalcomponent_add_component(calendar.get(), event);
    return serialize(calendar.get());
}

void setLocal(icalproperty* property, icaltimetype local, const TimeSpec& form) {
    if (!form.isDate && form.zone == zones::utc()) {
        local.zone = zones::utc();
    }
    icalproperty_set_value(property, icalvalue_new_datetimedate(local));
}

} // namespace

bool repeats(icalcomponent* todo) {
    return icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY) != nullptr ||
           icalcomponent_get_first_property(todo, ICAL_RDATE_PROPERTY) != nullptr;
}

std::optional<TimePoint> nextRepetition(icalcomponent* root, icalcomponent* todo, const FileZones& zones,
                                        const icaltimezone* userZone) {
    icalproperty* base = baseOf(todo);
    const auto current = timeSpecOf(base, zones);
    if (!current) {
        return std::nullopt;
    }
    ParsedItem repetitions;
    try {
        repetitions = parseItem(repetitionsAsEvent(root, todo, base),
                                ParseContext{Text("repetitions"), {}, userZone, [](const std::string&) {}});
    } catch (const MalformedItem&) {
        return std::nullopt;
    }
    if (repetitions.series.size() != 1) {
        return std::nullopt;
    }
    const TimePoint from = current->instant(userZone);
    // Look a year ahead, then ever further, for rules that repeat seldom.
    auto span = std::chrono::days(366);
    for (int attempt = 0; attempt < 4; ++attempt, span *= 10) {
        std::optional<TimePoint> next;
        for (const RawOccurrence& occurrence : expandSeries(repetitions.series[0], from, from + span, userZone)) {
            if (occurrence.start > from && (!next || occurrence.start < *next)) {
                next = occurrence.start;
            }
        }
        if (next) {
            return next;
        }
    }
    return std::nullopt;
}

void moveToRepetition(icalcomponent* todo, TimePoint next, const FileZones& zones, const icaltimezone* userZone) {
    icalproperty* base = baseOf(todo);
    const auto current = timeSpecOf(base, zones);
    if (!current) {
        return;
    }
    const icaltimetype nextLocal = localIn(next, current->effectiveZone(userZone), current->isDate);
    const std::int64_t shift = wallSeconds(nextLocal) - wallSeconds(current->local());
    setLocal(base, nextLocal, *current);
    icalproperty* due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    if (due != base) {
        if (const auto dueTime = timeSpecOf(due, zones)) {
            setLocal(due, wallFields(wallSeconds(dueTime->local()) + shift, dueTime->isDate), *dueTime);
        }
    }
    icalproperty* rule = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    if (rule != nullptr && icalcomponent_get_next_property(todo, ICAL_RRULE_PROPERTY) == nullptr) {
        icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        if (recurrence.count > 1) {
            --recurrence.count;
            icalproperty_set_rrule(rule, recurrence);
        }
    }
}

void dropRepeats(icalcomponent* todo) {
    for (const icalproperty_kind kind : repeatKinds) {
        while (icalproperty* property = icalcomponent_get_first_property(todo, kind)) {
            icalcomponent_remove_property(todo, property);
            icalproperty_free(property);
        }
    }
}

} // namespace vantor::store
