#include "platform/eventstore/internal/Expansion.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/RuleIterator.h"

namespace vantor::store {
namespace {

using Seconds = std::chrono::seconds;

using IteratorPtr = std::unique_ptr<RuleIterator>;

icaltimetype plusDays(icaltimetype date, std::int64_t days) {
    icaldurationtype step = icaldurationtype_null_duration();
    step.is_neg = days < 0 ? 1 : 0;
    step.days = static_cast<unsigned int>(days < 0 ? -days : days);
    return icaltime_add(date, step);
}

// No occurrence is taken to last longer than four centuries: libical steps dates month by month,
// so a DURATION of a hundred million weeks would take minutes for every occurrence.
constexpr std::int64_t maxDays = 146097;

std::int64_t wholeDays(const icaldurationtype& duration) {
    return std::min(static_cast<std::int64_t>(duration.weeks) * 7 + static_cast<std::int64_t>(duration.days), maxDays);
}

using Day = std::tuple<int, int, int>;
Day dayOf(icaltimetype local) { return {local.year, local.month, local.day}; }

// How long an occurrence of a component lasts, worked out once per series: a fixed length, or
// whole days on the wall clock (all-day events, DURATION in days) plus a fixed rest.
class Length {
public:
    Length(const EventComponent& event, const icaltimezone* userZone) : zone_(event.start.effectiveZone(userZone)) {
        if (event.start.isDate) {
            std::int64_t days = 1;
            if (event.end && event.end->isDate) {
                // Whole days between the two dates, counted on UTC midnights.
                days = (instantIn(event.end->local(), nullptr) - instantIn(event.start.local(), nullptr)) /
                       std::chrono::hours(24);
            } else if (event.duration) {
                days = event.duration->is_neg != 0 ? 0 : wholeDays(*event.duration);
            }
            days_ = std::clamp<std::int64_t>(days, 1, maxDays);
        } else if (event.end) {
            rest_ = std::max(event.end->instant(userZone) - event.start.instant(userZone), TimePoint::duration::zero());
        } else if (event.duration && event.duration->is_neg == 0) {
            days_ = wholeDays(*event.duration);
            rest_ = Seconds(durationSeconds(*event.duration) - days_ * 86400);
        }
    }

    // The end of an occurrence starting at `local` (in the component's zone), at `start`.
    TimePoint endOf(icaltimetype local, TimePoint start) const {
        if (days_ != 0 && local.is_date == 0) {
            local = localIn(start, zone_, false); // a start the clocks skipped counts from past the skip
        }
        const TimePoint dayShifted = days_ == 0 ? start : instantIn(plusDays(local, days_), zone_);
        return dayShifted + rest_;
    }

    // No occurrence lasts longer than this.
    TimePoint::duration longest() const { return std::chrono::hours(25) * days_ + rest_; }

private:
    const icaltimezone* zone_;
    std::int64_t days_ = 0;
    TimePoint::duration rest_{0};
};

// The length in seconds of one period of a rule that can be stepped over evenly, else 0:
// months and years have no fixed length, and calendars other than the Gregorian one are left
// to libical.
std::int64_t periodSeconds(const RecurrenceRule& rule) {
    if (!rule.rscale.empty() || rule.rule.count > 0) {
        return 0;
    }
    const std::int64_t interval = std::max(rule.rule.interval, static_cast<short>(1));
    switch (rule.rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return interval;
    case ICAL_MINUTELY_RECURRENCE:
        return interval * 60;
    case ICAL_HOURLY_RECURRENCE:
        return interval * 3600;
    case ICAL_DAILY_RECURRENCE:
        return interval * 86400;
    case ICAL_WEEKLY_RECURRENCE:
        return interval * 7 * 86400;
    default:
        return 0;
    }
}

// A start for the rule's iterator that lies on the rule's own grid of periods, as late as
// possible but before the wall-clock time `target`: the rule gives the same occurrences from
// there on as from DTSTART, without stepping through the years between. The iterator steps on
// the wall clock of the series' zone, so the grid is one of wall-clock periods too.
std::optional<icaltimetype> seekStart(const RecurrenceRule& rule, icaltimetype dtstart, std::int64_t target) {
    const std::int64_t period = periodSeconds(rule);
    if (period == 0 || (dtstart.is_date != 0 && period % 86400 != 0)) {
        return std::nullopt;
    }
    const std::int64_t base = wallSeconds(dtstart);
    const std::int64_t periods = (target - base) / period - 1;
    if (periods <= 0) {
        return std::nullopt;
    }
    return wallFields(base + periods * period, dtstart.is_date != 0);
}

// The rule for an iterator that runs on the wall clock of `zone` (null: floating): an UNTIL
// written in UTC becomes the wall-clock time it is in that zone.
IteratorPtr iteratorFor(const RecurrenceRule& owned, icaltimetype dtstart, const icaltimezone* zone,
                        std::string& rscale) {
    icalrecurrencetype rule = owned.parsed();
    rscale = owned.rscale; // libical lowercases it in place: the iterator gets its own copy
    rule.rscale = rscale.empty() ? nullptr : rscale.data();
    if (!icaltime_is_null_time(rule.until) && rule.until.is_date == 0) {
        if (icaltime_is_utc(rule.until) && zone != nullptr) {
            icaltimetype until = rule.until;
            until.zone = nullptr;
            rule.until = localIn(instantIn(until, nullptr), zone, false);
        }
        rule.until.zone = nullptr;
    }
    return ruleIterator(rule, dtstart);
}

// The rule's iterator start: the wall-clock time as written, without a zone, so that libical
// steps days and hours on the wall clock and never moves a time the zone skips; each result
// is read in the series' zone afterwards.
icaltimetype ruleStart(const EventComponent& master) { return master.start.local(); }

// The day a value names for a series of dates: the date as written, whatever the value's form
// (a DATE-TIME names its own day, not the day it falls on elsewhere).
Day writtenDay(const TimeSpec& value) { return dayOf(value.local()); }

// An override that changes its occurrence and every later one (RANGE=THISANDFUTURE): the later
// occurrences move by as much on the wall clock, and take its length and details.
struct LaterChange {
    TimePoint from;         // the replaced occurrence
    Day fromDay;            // the same, for a series of dates
    std::int64_t shift = 0; // seconds on the series' wall clock
    const EventComponent* override = nullptr;
};

class MasterExpansion {
public:
    MasterExpansion(const EventSeries& series, TimePoint from, TimePoint to, const icaltimezone* userZone,
                    ExpansionBudget& budget) :
          master_(*series.master),
          from_(from), to_(to), userZone_(userZone), budget_(budget), length_(master_, userZone),
          seriesZone_(master_.start.effectiveZone(userZone)) {
        for (const EventComponent& override : series.overrides) {
            const TimeSpec& id = *override.recurrenceId();
            if (master_.start.isDate) {
                // A date series is replaced by day: the day the RECURRENCE-ID is written on.
                replacedDays_.insert(writtenDay(id));
            } else {
                replaced_.insert(id.instant(userZone));
            }
            if (override.changesLaterOccurrences()) {
                addLaterChange(override);
            }
        }
        std::sort(laterChanges_.begin(), laterChanges_.end(),
                  [](const LaterChange& a, const LaterChange& b) { return a.from < b.from; });
        for (const TimeSpec& date : master_.exceptionDates()) {
            if (date.isDate || master_.start.isDate) {
                // A date excludes every occurrence on that day of the event's own calendar.
                excludedDays_.insert(writtenDay(date));
            } else {
                excluded_.insert(date.instant(userZone));
            }
        }
    }

    std::vector<RawOccurrence> run() {
        for (const RecurrenceRule& rule : master_.exceptionRules()) {
            excludeRule(rule);
        }
        const icaltimetype first = master_.start.local();
        add(first, master_.start.instant(userZone_), std::nullopt);
        for (const RecurrenceRule& rule : master_.rules()) {
            expandRule(rule);
        }
        const icaltimezone* seriesZone = seriesZone_;
        for (const RecurrenceDate& date : master_.recurrenceDates()) {
            if (master_.start.isDate) {
                // A date series repeats on dates: a DATE-TIME RDATE names the day it is written on.
                icaltimetype day = date.start.local();
                day.is_date = 1;
                day.hour = day.minute = day.second = 0;
                add(day, instantIn(day, seriesZone), std::nullopt);
                continue;
            }
            const TimePoint start = date.start.instant(userZone_);
            std::optional<TimePoint> end = date.periodEnd;
            if (date.periodDuration) {
                end = start + Seconds(durationSeconds(*date.periodDuration));
            }
            add(localIn(start, seriesZone, false), start, end);
        }
        return std::move(occurrences_);
    }

private:
    void expandRule(const RecurrenceRule& rule) {
        const icaltimetype dtstart = ruleStart(master_);
        const icaltimezone* zone = master_.start.effectiveZone(userZone_);
        // The wall-clock time from which the rule is stepped for occurrences starting at or after
        // `from`: its time on the zone's clock, less a change of offset up to the window's end.
        const auto wallFrom = [&](TimePoint from) {
            return toSeconds(from) + std::min(utcOffsetAt(zone, from), utcOffsetAt(zone, to_));
        };
        icaltimetype first = dtstart;
        if (const auto seek = seekStart(rule, dtstart, wallFrom(from_ - longest_ - laterForward_))) {
            first = *seek;
        }
        std::string rscale;
        IteratorPtr iterator = iteratorFor(rule, first, zone, rscale);
        if (iterator == nullptr) {
            return;
        }
        std::vector<int> perDay;
        int before = 0;
        int counted = 0;
        for (;;) {
            const icaltimetype next = iterator->next();
            if (!budget_.step(iterator->stepsOfLast())) {
                budget_.truncated = true;
                return;
            }
            if (icaltime_is_null_time(next)) {
                return;
            }
            if (rule.rule.count > 0 && ++counted > limits::countedOccurrences) {
                return; // reported when the file is read
            }
            const TimePoint start = instantIn(next, zone);
            if (start >= to_ + laterBackward_) {
                return;
            }
            if (start + longest_ + laterForward_ < from_) {
                if (++before > limits::stepsBeforeWindow) {
                    budget_.truncated = true;
                    return;
                }
                continue;
            }
            const std::size_t day = budget_.dayOf(start);
            perDay.resize(std::max(perDay.size(), day + 1), 0);
            // A rule of no more than a few occurrences a day is never cut off by the others.
            const bool ordinary = periodSeconds(rule) >= 86400 / limits::ordinaryPerDay ||
                                  (periodSeconds(rule) == 0 && perDay[day] < limits::ordinaryPerDay);
            if (perDay[day] >= limits::occurrencesPerRuleAndDay || (!ordinary && budget_.isFull(day))) {
                // This day has all it may show: step on from the next one, straight there when
                // the rule can be stepped over.
                budget_.truncated = true;
                const TimePoint nextDay = budget_.dayStart(day + 1);
                const auto seek = seekStart(rule, dtstart, wallFrom(nextDay));
                if (seek && wallSeconds(*seek) > wallSeconds(next)) {
                    iterator = iteratorFor(rule, *seek, zone, rscale);
                    if (iterator == nullptr) {
                        return;
                    }
                }
                continue;
            }
            ++perDay[day];
            if (!ordinary) {
                budget_.take(day);
            }
            add(next, start, std::nullopt);
        }
    }

    // EXRULE: every start the rule gives up to the window's end is excluded, as an EXDATE would.
    void excludeRule(const RecurrenceRule& rule) {
        const icaltimetype dtstart = ruleStart(master_);
        const icaltimezone* zone = master_.start.effectiveZone(userZone_);
        icaltimetype first = dtstart;
        if (rule.rule.count <= 0) {
            const TimePoint from = from_ - longest_ - laterForward_;
            const std::int64_t wallFrom = toSeconds(from) + std::min(utcOffsetAt(zone, from), utcOffsetAt(zone, to_));
            if (const auto seek = seekStart(rule, dtstart, wallFrom)) {
                first = *seek;
            }
        }
        std::string rscale;
        const IteratorPtr iterator = iteratorFor(rule, first, zone, rscale);
        if (iterator == nullptr) {
            return;
        }
        for (;;) {
            const icaltimetype next = iterator->next();
            if (icaltime_is_null_time(next) || !budget_.step(iterator->stepsOfLast())) {
                return;
            }
            const TimePoint start = instantIn(next, zone);
            if (start >= to_ + laterBackward_) {
                return;
            }
            if (master_.start.isDate) {
                excludedDays_.insert(dayOf(next));
            } else {
                excluded_.insert(start);
            }
        }
    }

    void add(icaltimetype local, TimePoint start, std::optional<TimePoint> end) {
        if (!seen_.insert(start).second || isReplaced(local, start) || isExcluded(local, start)) {
            return;
        }
        if (const LaterChange* change = laterChangeOf(local, start)) {
            addChanged(*change, local, start);
            return;
        }
        const TimePoint occurrenceEnd = end.value_or(length_.endOf(local, start));
        if (overlaps(start, occurrenceEnd, from_, to_)) {
            occurrences_.push_back({start, occurrenceEnd, start, &master_});
        }
    }

    void addLaterChange(const EventComponent& override) {
        const TimeSpec& id = *override.recurrenceId();
        LaterChange change;
        change.from = id.instant(userZone_);
        change.fromDay = writtenDay(id);
        change.override = &override;
        const auto wallOf = [this](const TimeSpec& value) {
            return master_.start.isDate || value.isDate
                       ? wallSeconds(value.local())
                       : wallSeconds(localIn(value.instant(userZone_), seriesZone_, false));
        };
        change.shift = wallOf(override.start) - wallOf(id);
        if (master_.start.isDate) {
            change.shift -= change.shift % 86400; // a series of dates moves by whole days
        }
        laterForward_ = std::max(laterForward_, TimePoint::duration(Seconds(std::max<std::int64_t>(change.shift, 0))));
        laterBackward_ =
            std::max(laterBackward_, TimePoint::duration(Seconds(std::max<std::int64_t>(-change.shift, 0))));
        longest_ = std::max(longest_, Length(override, userZone_).longest());
        laterChanges_.push_back(change);
    }

    // The latest change for this and future occurrences made at or before this occurrence.
    const LaterChange* laterChangeOf(const icaltimetype& local, TimePoint start) const {
        const LaterChange* found = nullptr;
        for (const LaterChange& change : laterChanges_) {
            if (master_.start.isDate ? change.fromDay <= dayOf(local) : change.from <= start) {
                found = &change;
            }
        }
        return found;
    }

    void addChanged(const LaterChange& change, const icaltimetype& local, TimePoint start) {
        const EventComponent& override = *change.override;
        icaltimetype moved = wallFields(wallSeconds(local) + change.shift, override.start.isDate);
        const TimePoint movedStart = instantIn(moved, override.start.isDate ? userZone_ : seriesZone_);
        const icaltimezone* overrideZone = override.start.effectiveZone(userZone_);
        const TimePoint movedEnd =
            Length(override, userZone_).endOf(localIn(movedStart, overrideZone, override.start.isDate), movedStart);
        if (overlaps(movedStart, movedEnd, from_, to_)) {
            occurrences_.push_back({movedStart, movedEnd, start, &override});
        }
    }

    bool isReplaced(icaltimetype local, TimePoint start) const {
        return master_.start.isDate ? replacedDays_.count(dayOf(local)) != 0 : replaced_.count(start) != 0;
    }

    bool isExcluded(icaltimetype local, TimePoint start) const {
        return excluded_.count(start) != 0 || (!excludedDays_.empty() && excludedDays_.count(dayOf(local)) != 0);
    }

    const EventComponent& master_;
    TimePoint from_;
    TimePoint to_;
    const icaltimezone* userZone_;
    ExpansionBudget& budget_;
    Length length_;
    const icaltimezone* seriesZone_;
    TimePoint::duration longest_ = length_.longest(); // of the master and the overrides that change later ones
    std::vector<LaterChange> laterChanges_;
    TimePoint::duration laterForward_{0};
    TimePoint::duration laterBackward_{0};
    std::set<TimePoint> replaced_;
    std::set<Day> replacedDays_;
    std::set<TimePoint> excluded_;
    std::set<Day> excludedDays_;
    std::set<TimePoint> seen_;
    std::vector<RawOccurrence> occurrences_;
};

// Whether the master can have an occurrence overlapping [from, to).
bool mayOccurIn(const EventComponent& master, TimePoint from, TimePoint to, const icaltimezone* userZone) {
    TimePoint first = master.start.instant(userZone);
    for (const RecurrenceDate& date : master.recurrenceDates()) {
        first = std::min(first, date.start.instant(userZone));
    }
    if (first >= to) {
        return false;
    }
    const std::optional<TimePoint> lastStart = lastStartOf(master, userZone);
    if (!lastStart) {
        return true;
    }
    TimePoint::duration longest = Length(master, userZone).longest();
    for (const RecurrenceDate& date : master.recurrenceDates()) {
        if (date.periodEnd) {
            longest = std::max(longest, *date.periodEnd - date.start.instant(userZone));
        } else if (date.periodDuration) {
            longest = std::max<TimePoint::duration>(longest, Seconds(durationSeconds(*date.periodDuration)));
        }
    }
    return *lastStart + longest + std::chrono::hours(48) >= from;
}

} // namespace

ExpansionBudget::ExpansionBudget(TimePoint from, TimePoint to, int steps) :
      from_(from),
      perDay_(static_cast<std::size_t>(std::max<std::int64_t>((to - from) / std::chrono::hours(24), 0)) + 1, 0),
      stepLimit_(steps) {}

std::size_t ExpansionBudget::dayOf(TimePoint start) const {
    if (start <= from_) {
        return 0;
    }
    return std::min(static_cast<std::size_t>((start - from_) / std::chrono::hours(24)), perDay_.size() - 1);
}

TimePoint ExpansionBudget::dayStart(std::size_t day) const { return from_ + std::chrono::hours(24) * day; }

std::int64_t durationSeconds(const icaldurationtype& duration) {
    const std::int64_t seconds = wholeDays(duration) * 86400 + static_cast<std::int64_t>(duration.hours) * 3600 +
                                 static_cast<std::int64_t>(duration.minutes) * 60 +
                                 static_cast<std::int64_t>(duration.seconds);
    return duration.is_neg != 0 ? -seconds : seconds;
}

std::optional<TimePoint> lastStartOf(const EventComponent& master, const icaltimezone* userZone, int& budget) {
    TimePoint last = master.start.instant(userZone);
    for (const RecurrenceDate& date : master.recurrenceDates()) {
        last = std::max(last, date.start.instant(userZone));
    }
    const icaltimezone* zone = master.start.effectiveZone(userZone);
    for (const RecurrenceRule& rule : master.rules()) {
        if (!icaltime_is_null_time(rule.rule.until)) {
            icaltimetype until = rule.rule.until;
            const bool isUtc = icaltime_is_utc(until);
            until.zone = nullptr;
            // A date UNTIL ends with its day; a floating one is read in the series' zone.
            last = std::max(last, instantIn(until, isUtc ? nullptr : zone) + std::chrono::hours(24));
            continue;
        }
        if (rule.rule.count <= 0 || rule.rule.count > budget) {
            return std::nullopt;
        }
        std::string rscale;
        const IteratorPtr iterator = iteratorFor(rule, ruleStart(master), zone, rscale);
        if (iterator == nullptr) {
            continue;
        }
        for (int step = 0; step < rule.rule.count && step < limits::countedOccurrences; ++step) {
            --budget;
            const icaltimetype next = iterator->next();
            if (icaltime_is_null_time(next)) {
                break;
            }
            last = std::max(last, instantIn(next, zone));
        }
    }
    return last;
}

std::optional<TimePoint> lastStartOf(const EventComponent& master, const icaltimezone* userZone) {
    if (master.rules().empty()) {
        int budget = maxCountingSteps; // nothing to count: the latest of the start and the RDATEs
        return lastStartOf(master, userZone, budget);
    }
    return master.recurrence->lastStart.get([&] {
        int budget = maxCountingSteps;
        return lastStartOf(master, userZone, budget);
    });
}

std::vector<RawOccurrence> expandSeries(const EventSeries& series, TimePoint from, TimePoint to,
                                        const icaltimezone* userZone, ExpansionBudget* budget) {
    std::optional<ExpansionBudget> own;
    if (budget == nullptr) {
        budget = &own.emplace(from, to);
    }
    std::vector<RawOccurrence> result;
    const bool changesLater = std::any_of(series.overrides.begin(), series.overrides.end(),
                                          [](const EventComponent& o) { return o.changesLaterOccurrences(); });
    if (series.master && (changesLater || mayOccurIn(*series.master, from, to, userZone))) {
        MasterExpansion expansion(series, from, to, userZone, *budget);
        result = expansion.run();
    }
    for (const EventComponent& override : series.overrides) {
        const TimePoint start = override.start.instant(userZone);
        const TimePoint end = Length(override, userZone).endOf(override.start.local(), start);
        if (overlaps(start, end, from, to)) {
            result.push_back({start, end, override.recurrenceId()->instant(userZone), &override});
        }
    }
    return result;
}

} // namespace vantor::store
