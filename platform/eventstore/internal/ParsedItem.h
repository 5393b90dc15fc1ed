#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/eventstore/StoreEvent.h"
#include "platform/eventstore/StoreReminder.h"
#include "platform/eventstore/internal/Ical.h"

namespace vantor::store {

// One DATE or DATE-TIME value with its zone resolved. `zone` is null for floating times and
// dates, which are read in the user's zone.
struct TimeSpec {
    icaltimetype local = icaltime_null_time(); // the fields as written, no zone attached
    const icaltimezone* zone = nullptr;
    bool isDate = false;

    // The zone the fields are read in: the value's own, else the user's.
    const icaltimezone* effectiveZone(const icaltimezone* userZone) const { return zone != nullptr ? zone : userZone; }
    TimePoint instant(const icaltimezone* userZone) const { return instantIn(local, effectiveZone(userZone)); }
};

// An RDATE: a start, and for a PERIOD value its own end.
struct RecurrenceDate {
    TimeSpec start;
    std::optional<TimePoint> periodEnd;
    std::optional<icaldurationtype> periodDuration;
};

// An RRULE. libical's parsed rule takes nearly three kilobytes, most of it empty BY* tables,
// so the rule is kept as text with the few fields read without expanding it, and parsed
// again for each expansion. The text leaves RSCALE out; `rscale` keeps it (empty for the
// Gregorian calendar).
struct RecurrenceRule {
    struct Summary {
        icalrecurrencetype_frequency freq = ICAL_NO_RECURRENCE;
        short interval = 1;
        int count = 0;
        icaltimetype until = icaltime_null_time();
    };

    explicit RecurrenceRule(const icalrecurrencetype& parsed);

    // The whole rule for an iterator; its `rscale` is null (set it from `rscale`).
    icalrecurrencetype parsed() const;

    Summary rule;
    std::string rscale;

private:
    std::string text_;
};

// The timing of one VEVENT and what a series needs to expand it.
struct EventComponent {
    std::shared_ptr<const EventDetails> details;
    TimeSpec start;
    std::optional<TimeSpec> end;               // DTEND
    std::optional<icaldurationtype> duration;  // DURATION
    std::vector<RecurrenceRule> rules;         // RRULE
    std::vector<RecurrenceDate> recurrenceDates;
    std::vector<TimeSpec> exceptionDates;      // EXDATE
    std::optional<TimeSpec> recurrenceId;      // set on an override
    // The start of the last occurrence when every rule ends (UNTIL, COUNT), none when one
    // repeats without end: a series that ended before a window is not expanded for it.
    std::optional<TimePoint> lastStart;
};

// The VEVENTs of one UID in a file: the master and the overrides of single occurrences.
struct EventSeries {
    std::string uid;
    std::optional<EventComponent> master;
    std::vector<EventComponent> overrides;
};

// One VTODO; `reminder.calendar` is filled in when it is handed out.
struct ReminderRecord {
    StoreReminder reminder;
    bool hasDue = false;
    bool isIncomplete = true;
};

// What the store keeps of one .ics file.
struct ParsedItem {
    std::string identifier;
    std::vector<std::shared_ptr<const icaltimezone>> zones; // the file's own zones, kept alive
    std::vector<EventSeries> series;
    std::vector<ReminderRecord> reminders;

    bool hasEvents() const { return !series.empty(); }
    bool hasReminders() const { return !reminders.empty(); }
};

} // namespace vantor::store
