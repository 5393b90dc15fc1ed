#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/values/Text.h"
#include "platform/eventstore/StoreEvent.h"
#include "platform/eventstore/StoreReminder.h"
#include "platform/eventstore/internal/Ical.h"

namespace vantor::store {

// One DATE or DATE-TIME value with its zone resolved. `zone` is null for floating times and
// dates, which are read in the user's zone.
//
// An event keeps up to three of these for as long as its file is loaded. libical's time takes
// 40 bytes, with fields this store never sets (its own zone, daylight), so the fields as
// written are kept here in 24 and the libical form is made when asked for. Sixteen bits hold
// every field libical reads from a value (four digits of year, two of the rest).
struct TimeSpec {
    TimeSpec() = default;
    // `local`'s own zone is not kept.
    TimeSpec(const icaltimetype& local, const icaltimezone* valueZone) :
          zone(valueZone), year(narrow(local.year)), month(narrow(local.month)), day(narrow(local.day)),
          hour(narrow(local.hour)), minute(narrow(local.minute)), second(narrow(local.second)),
          isDate(local.is_date != 0) {}

    // The fields as written, no zone attached.
    icaltimetype local() const {
        icaltimetype time = icaltime_null_time();
        time.year = year;
        time.month = month;
        time.day = day;
        time.hour = hour;
        time.minute = minute;
        time.second = second;
        time.is_date = isDate ? 1 : 0;
        return time;
    }

    const icaltimezone* zone = nullptr;
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::int16_t second = 0;
    bool isDate = false;

    // The zone the fields are read in: the value's own, else the user's.
    const icaltimezone* effectiveZone(const icaltimezone* userZone) const { return zone != nullptr ? zone : userZone; }
    TimePoint instant(const icaltimezone* userZone) const { return instantIn(local(), effectiveZone(userZone)); }

private:
    static std::int16_t narrow(int field) { return static_cast<std::int16_t>(field); }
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

// A value made on first use by the thread that asks first; other threads asking meanwhile
// wait for it. Neither copied nor moved: it stays where it was made.
template <typename T>
class OnFirstUse {
public:
    template <typename Make>
    const T& get(Make&& make) const {
        std::call_once(once_, [&] { value_ = std::forward<Make>(make)(); });
        return value_;
    }

private:
    mutable std::once_flag once_;
    mutable T value_{};
};

// How a VEVENT repeats, or which occurrence of a series it replaces. Most events do neither:
// they keep none of this rather than three empty vectors and an empty RECURRENCE-ID each,
// which a store of many thousands of events would carry for nothing.
struct Recurrence {
    std::vector<RecurrenceRule> rules;           // RRULE
    std::vector<RecurrenceDate> recurrenceDates; // RDATE
    std::vector<TimeSpec> exceptionDates;        // EXDATE
    std::vector<RecurrenceRule> exceptionRules;  // EXRULE (RFC 2445, still written by some programs)
    std::optional<TimeSpec> recurrenceId;        // set on an override
    bool thisAndFuture = false;                  // the override changes every later occurrence too
    // A master's: the start of its last occurrence when every rule ends, none when one
    // repeats without end. Found when a window first needs it (see lastStartOf in
    // Expansion.h): counting a rule to its end takes longer than reading the file, and a
    // series that starts after a window never needs it.
    OnFirstUse<std::optional<TimePoint>> lastStart;

    bool empty() const {
        return rules.empty() && recurrenceDates.empty() && exceptionDates.empty() && exceptionRules.empty() &&
               !recurrenceId;
    }
};

// The timing of one VEVENT and what a series needs to expand it.
struct EventComponent {
    std::shared_ptr<const EventDetails> details;
    TimeSpec start;
    std::optional<TimeSpec> end;                  // DTEND
    std::optional<icaldurationtype> duration;     // DURATION
    std::unique_ptr<const Recurrence> recurrence; // none when the event has none of it

    const std::vector<RecurrenceRule>& rules() const { return recurrenceOrNone().rules; }
    const std::vector<RecurrenceDate>& recurrenceDates() const { return recurrenceOrNone().recurrenceDates; }
    const std::vector<TimeSpec>& exceptionDates() const { return recurrenceOrNone().exceptionDates; }
    const std::vector<RecurrenceRule>& exceptionRules() const { return recurrenceOrNone().exceptionRules; }
    const std::optional<TimeSpec>& recurrenceId() const { return recurrenceOrNone().recurrenceId; }
    // Whether the override's RECURRENCE-ID has RANGE=THISANDFUTURE.
    bool changesLaterOccurrences() const { return recurrenceOrNone().thisAndFuture; }

private:
    const Recurrence& recurrenceOrNone() const {
        static const Recurrence none;
        return recurrence ? *recurrence : none;
    }
};

// The VEVENTs of one UID in a file: the master and the overrides of single occurrences.
struct EventSeries {
    Text uid;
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
    Text identifier;                                        // shared with its events' details and its reminders
    std::vector<std::shared_ptr<const icaltimezone>> zones; // the file's own zones, kept alive
    std::vector<EventSeries> series;
    std::vector<ReminderRecord> reminders;

    bool hasEvents() const { return !series.empty(); }
    bool hasReminders() const { return !reminders.empty(); }
};

} // namespace vantor::store
