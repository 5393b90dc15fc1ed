#include "platform/eventstore/internal/ItemParser.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <tuple>

#include "platform/eventstore/internal/DateTimeCheck.h"
#include "platform/eventstore/internal/Expansion.h"
#include "platform/eventstore/internal/ItemText.h"
#include "platform/eventstore/internal/LongLines.h"
#include "platform/eventstore/internal/PropertyReaders.h"

namespace vantor::store {
namespace {

// A DATE or DATE-TIME property's value; none when absent or of another type.
std::optional<TimeSpec> timeProperty(icalcomponent* component, icalproperty_kind kind, const FileZones& zones) {
    return timeSpecOf(icalcomponent_get_first_property(component, kind), zones);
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
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); property != nullptr;
         property = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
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

} // namespace

RecurrenceRule::RecurrenceRule(const icalrecurrencetype& parsed) :
      rule{parsed.freq, parsed.interval, parsed.count, parsed.until} {
    // The value's RSCALE points into the component, which is freed after reading.
    if (parsed.rscale != nullptr && strcasecmp(parsed.rscale, "gregorian") != 0) {
        rscale = parsed.rscale;
    }
    icalrecurrencetype copy = parsed;
    const std::unique_ptr<char, decltype(&icalmemory_free_buffer)> written(icalrecurrencetype_as_string_r(&copy),
                                                                           &icalmemory_free_buffer);
    text_ = written != nullptr ? written.get() : "";
}

icalrecurrencetype RecurrenceRule::parsed() const {
    icalrecurrencetype whole = icalrecurrencetype_from_string(text_.c_str());
    // The parse gives RSCALE as a copy of its own; the caller sets its own.
    icalmemory_free_buffer(whole.rscale);
    whole.rscale = nullptr;
    return whole;
}

namespace {

std::vector<RecurrenceRule> rules(icalcomponent* component, icalproperty_kind kind = ICAL_RRULE_PROPERTY) {
    std::vector<RecurrenceRule> result;
    for (icalproperty* property = icalcomponent_get_first_property(component, kind); property != nullptr;
         property = icalcomponent_get_next_property(component, kind)) {
        if (icalvalue* value = valueOfKind(property, {ICAL_RECUR_VALUE})) {
            const icalrecurrencetype parsed = icalvalue_get_recur(value);
            if (parsed.freq != ICAL_NO_RECURRENCE) {
                result.emplace_back(parsed);
            }
        }
    }
    return result;
}

// Says which rules cannot be expanded as written.
void checkRules(const EventComponent& event, const ParseContext& context) {
    for (const RecurrenceRule& rule : event.rules()) {
        if (!rule.rscale.empty()) {
            icalrecurrencetype copy = rule.parsed();
            std::string rscale = rule.rscale;
            copy.rscale = rscale.data();
            icaltimetype start = event.start.local();
            start.zone = event.start.zone;
            icalrecur_iterator* iterator = icalrecur_iterator_new(copy, start);
            icalerror_clear_errno();
            if (iterator == nullptr) {
                context.warn("a repeat rule in " + std::string(context.identifier.str()) + " uses the calendar \"" +
                             rule.rscale + "\", which cannot be expanded: showing only its first occurrence");
                continue;
            }
            icalrecur_iterator_free(iterator);
        }
        if (rule.rule.count > limits::countedOccurrences) {
            context.warn("a repeat rule in " + std::string(context.identifier.str()) +
                         " has COUNT=" + std::to_string(rule.rule.count) + ": showing only its first " +
                         std::to_string(limits::countedOccurrences) + " occurrences");
        }
    }
}

std::optional<icaldurationtype> duration(icalcomponent* component) {
    icalvalue* value =
        valueOfKind(icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY), {ICAL_DURATION_VALUE});
    if (value == nullptr) {
        return std::nullopt;
    }
    const icaldurationtype result = icalvalue_get_duration(value);
    return icaldurationtype_is_bad_duration(result) ? std::nullopt : std::optional(result);
}

std::string uidOf(icalcomponent* component) { return textProperty(component, ICAL_UID_PROPERTY).value_or(""); }

EventComponent eventComponent(icalcomponent* component, const TimeSpec& start, const FileZones& zones,
                              const ParseContext& context) {
    EventComponent event;
    event.start = start;
    event.end = timeProperty(component, ICAL_DTEND_PROPERTY, zones);
    event.duration = duration(component);
    auto recurrence = std::make_unique<Recurrence>();
    recurrence->rules = rules(component);
    recurrence->recurrenceDates = recurrenceDates(component, zones, context.userZone);
    recurrence->exceptionDates = exceptionDates(component, zones);
    recurrence->exceptionRules = rules(component, ICAL_EXRULE_PROPERTY);
    recurrence->recurrenceId = timeProperty(component, ICAL_RECURRENCEID_PROPERTY, zones);
    if (recurrence->recurrenceId) {
        icalproperty* property = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
        icalparameter* range = icalproperty_get_first_parameter(property, ICAL_RANGE_PARAMETER);
        recurrence->thisAndFuture = range != nullptr && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
    }
    if (!recurrence->empty()) {
        event.recurrence = std::move(recurrence);
    }

    auto details = std::make_shared<EventDetails>();
    details->itemIdentifier = context.identifier;
    details->title = textProperty(component, ICAL_SUMMARY_PROPERTY).value_or("");
    details->location = textProperty(component, ICAL_LOCATION_PROPERTY);
    details->isAllDay = start.isDate;
    EventExtras extras{textProperty(component, ICAL_DESCRIPTION_PROPERTY), textProperty(component, ICAL_URL_PROPERTY),
                       attendees(component, context.userAddresses), organizer(component, context.userAddresses)};
    if (context.texts != nullptr) {
        context.texts->share(details->location);
        context.texts->share(extras.attendees);
        context.texts->share(extras.organizer);
    }
    if (!extras.empty()) {
        details->extras = std::make_shared<const EventExtras>(std::move(extras));
    }
    details->timeZone = itemZone(icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY), start);
    details->hasRecurrenceRules = !event.rules().empty() || !event.recurrenceDates().empty();
    event.details = std::move(details);
    return event;
}

DueDate dueDate(const TimeSpec& due, std::optional<std::string> zone) {
    DueDate result{due.year, due.month, due.day, std::nullopt, std::nullopt, std::nullopt, std::move(zone)};
    if (!due.isDate) {
        result.hour = due.hour;
        result.minute = due.minute;
        result.second = due.second;
    }
    return result;
}

ReminderRecord reminderRecord(icalcomponent* component, const FileZones& zones, const ParseContext& context) {
    ReminderRecord record;
    StoreReminder& reminder = record.reminder;
    reminder.itemIdentifier = context.identifier;
    reminder.title = textProperty(component, ICAL_SUMMARY_PROPERTY).value_or("");
    reminder.location = textProperty(component, ICAL_LOCATION_PROPERTY);
    if (context.texts != nullptr) {
        context.texts->share(reminder.location);
    }
    reminder.notes = textProperty(component, ICAL_DESCRIPTION_PROPERTY);
    reminder.url = textProperty(component, ICAL_URL_PROPERTY);
    reminder.hasRecurrenceRules =
        !rules(component).empty() || icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY) != nullptr;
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

// Which of two VEVENTs for the same thing (one UID, one RECURRENCE-ID) is the newer: the
// higher SEQUENCE, then the later LAST-MODIFIED, then the later DTSTAMP.
using Revision = std::tuple<int, time_t, time_t>;

time_t stampOf(icalcomponent* component, icalproperty_kind kind) {
    icalvalue* value = valueOfKind(icalcomponent_get_first_property(component, kind), {ICAL_DATETIME_VALUE});
    if (value == nullptr) {
        return 0;
    }
    const icaltimetype time = icalvalue_get_datetime(value);
    return icaltime_is_valid_time(time) && !icaltime_is_null_time(time) ? icaltime_as_timet(time) : 0;
}

Revision revisionOf(icalcomponent* component) {
    icalvalue* sequence =
        valueOfKind(icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY), {ICAL_INTEGER_VALUE});
    return {sequence == nullptr ? 0 : icalvalue_get_integer(sequence), stampOf(component, ICAL_LASTMODIFIED_PROPERTY),
            stampOf(component, ICAL_DTSTAMP_PROPERTY)};
}

// The VEVENTs of one series as they are gathered: each keeps the newest revision.
struct SeriesDraft {
    std::optional<std::pair<EventComponent, Revision>> master;
    std::map<TimePoint, std::pair<EventComponent, Revision>> overrides; // by RECURRENCE-ID
};

void keepNewer(std::optional<std::pair<EventComponent, Revision>>& slot, EventComponent event, Revision revision) {
    if (!slot || revision > slot->second) {
        slot.emplace(std::move(event), revision);
    }
}

void addEvent(icalcomponent* component, const FileZones& zones, const ParseContext& context,
              std::map<std::string, SeriesDraft>& series) {
    const auto start = timeProperty(component, ICAL_DTSTART_PROPERTY, zones);
    if (!start) {
        context.warn("skipping an event without a readable DTSTART in " + std::string(context.identifier.str()));
        return;
    }
    EventComponent event = eventComponent(component, *start, zones, context);
    checkRules(event, context);
    std::string key = uidOf(component);
    if (key.empty()) {
        // Without a UID nothing ties two events together: each is its own series.
        key = std::string(1, '\0') + std::to_string(series.size());
    }
    SeriesDraft& entry = series[key];
    const Revision revision = revisionOf(component);
    if (event.recurrenceId()) {
        const TimePoint replaced = event.recurrenceId()->instant(context.userZone);
        std::optional<std::pair<EventComponent, Revision>> slot;
        if (const auto found = entry.overrides.find(replaced); found != entry.overrides.end()) {
            slot = std::move(found->second);
        }
        keepNewer(slot, std::move(event), revision);
        entry.overrides.insert_or_assign(replaced, std::move(*slot));
    } else {
        keepNewer(entry.master, std::move(event), revision);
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

namespace {

// The steps that counting every rule of the file to its end may take at most.
std::int64_t countingSteps(const ParsedItem& item) {
    std::int64_t steps = 0;
    for (const EventSeries& series : item.series) {
        if (series.master) {
            for (const RecurrenceRule& rule : series.master->rules()) {
                if (icaltime_is_null_time(rule.rule.until) && rule.rule.count > 0) {
                    steps += rule.rule.count;
                }
            }
        }
    }
    return steps;
}

// The rules of one file share maxCountingSteps to find where they end, in the order of the
// series. Within it each series' end depends on its own rules only, and is found when first
// needed; a file whose rules may need more finds every end here, in order, as they share it.
void findSharedRuleEnds(const ParsedItem& item, const icaltimezone* userZone) {
    if (countingSteps(item) <= maxCountingSteps) {
        return;
    }
    int budget = maxCountingSteps;
    for (const EventSeries& series : item.series) {
        if (series.master) {
            const std::optional<TimePoint> last = lastStartOf(*series.master, userZone, budget);
            if (series.master->recurrence) {
                series.master->recurrence->lastStart.get([&] { return last; });
            }
        }
    }
}

bool containsNoCase(const std::string& text, const std::string& needle) {
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           }) != text.end();
}

// Why a text gave no component at all.
std::string unreadableReason(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return "the file is empty";
    }
    if (containsNoCase(text, "BEGIN:VCALENDAR") && !containsNoCase(text, "END:VCALENDAR")) {
        return "an unfinished VCALENDAR object (no END:VCALENDAR)";
    }
    return "no VCALENDAR object";
}

// The VCALENDAR objects of a file, and the components written outside one.
struct Containers {
    std::vector<icalcomponent*> calendars;
    std::vector<icalcomponent*> bare; // VEVENT, VTODO, VTIMEZONE without a VCALENDAR
};

Containers containersOf(icalcomponent* root, const ParseContext& context) {
    Containers result;
    const icalcomponent_kind kind = icalcomponent_isa(root);
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        result.calendars.push_back(root);
        return result;
    }
    if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT) {
        result.bare.push_back(root);
    } else if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* child = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); child != nullptr;
             child = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind childKind = icalcomponent_isa(child);
            if (childKind == ICAL_VCALENDAR_COMPONENT) {
                result.calendars.push_back(child);
            } else if (childKind == ICAL_VEVENT_COMPONENT || childKind == ICAL_VTODO_COMPONENT ||
                       childKind == ICAL_VTIMEZONE_COMPONENT) {
                result.bare.push_back(child);
            }
        }
    } else {
        const char* name = icalcomponent_kind_to_string(kind);
        throw MalformedItem(std::string("no VCALENDAR object: the file holds ") +
                            (name != nullptr ? std::string("a ") + name : std::string("an unknown component")));
    }
    if (result.calendars.empty() && result.bare.empty()) {
        throw MalformedItem("no VCALENDAR object");
    }
    if (result.calendars.size() > 1 || !result.bare.empty()) {
        context.warn("reading " + std::string(context.identifier.str()) + " whole although it holds " +
                     (result.bare.empty() ? std::to_string(result.calendars.size()) + " VCALENDAR objects"
                                          : std::string("components outside a VCALENDAR object")));
    }
    return result;
}

} // namespace

namespace {

std::string joinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return joined;
}

} // namespace

std::string tooLargeReason() {
    return "the file is larger than " + std::to_string(maxItemBytes / (1024 * 1024)) + " MiB";
}

ParsedItem parseItem(const std::string& bytes, const ParseContext& context) {
    if (bytes.size() > maxItemBytes) {
        throw MalformedItem(tooLargeReason());
    }
    bool notText = false;
    std::string converted;
    std::string repaired;
    const std::string* text = &withoutBlankLinesInFolds(itemText(bytes, converted, &notText), repaired);
    CutText cut;
    if (longestLine(*text) > maxLineBytes) {
        cut = withLongLinesCut(*text);
        text = &cut.text;
        context.warn(std::string(context.identifier.str()) + ": a line is longer than " +
                     std::to_string(maxLineBytes / 1024) + " KiB: showing the item with only the first " +
                     std::to_string(keptValueBytes / 1024) + " KiB of its " + joinedNames(cut.cutNames));
    }
    if (const auto malformed = malformedDateTime(*text)) {
        throw MalformedItem(*malformed);
    }
    const ComponentPtr root = parseComponent(*text);
    if (root == nullptr) {
        throw MalformedItem(notText ? std::string("the file is not text (it holds control bytes), no VCALENDAR object")
                                    : unreadableReason(*text));
    }
    const Containers containers = containersOf(root.get(), context);
    ParsedItem item;
    item.identifier = context.identifier;
    FileZones zones;
    for (icalcomponent* calendar : containers.calendars) {
        zones.add(fileZones(calendar, context.warn));
    }
    if (!containers.bare.empty()) {
        zones.add(fileZones(root.get(), context.warn));
    }
    item.zones = zones.owners;
    std::map<std::string, SeriesDraft> drafts;
    const auto read = [&](icalcomponent* component) {
        const icalcomponent_kind kind = icalcomponent_isa(component);
        if (kind == ICAL_VEVENT_COMPONENT) {
            addEvent(component, zones, context, drafts);
        } else if (kind == ICAL_VTODO_COMPONENT &&
                   icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY) == nullptr) {
            item.reminders.push_back(reminderRecord(component, zones, context));
        }
    };
    for (icalcomponent* calendar : containers.calendars) {
        for (icalcomponent* component = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
             component != nullptr; component = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            read(component);
        }
    }
    for (icalcomponent* component : containers.bare) {
        read(component);
    }
    for (auto& [key, draft] : drafts) {
        EventSeries entry;
        entry.uid = key.starts_with('\0') || !context.keepUids ? Text() : Text(key);
        if (draft.master) {
            entry.master = std::move(draft.master->first);
        }
        for (auto& [replaced, override] : draft.overrides) {
            entry.overrides.push_back(std::move(override.first));
        }
        markOverrides(entry);
        item.series.push_back(std::move(entry));
    }
    if (!item.hasEvents() && !item.hasReminders()) {
        throw MalformedItem("no event or task that can be read");
    }
    findSharedRuleEnds(item, context.userZone);
    return item;
}

} // namespace vantor::store
