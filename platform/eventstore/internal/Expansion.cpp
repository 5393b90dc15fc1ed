#include "platform/eventstore/internal/Expansion.h"

#include <algorithm>
#include <memory>
#include <set>

namespace vantor::store {
namespace {

// A rule that repeats every second from long ago could run for hours: stop a rule after this
// many occurrences in one expansion.
constexpr int maxRuleSteps = 500000;

struct RecurIteratorDeleter {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

icaltimetype plusDays(icaltimetype date, int days) {
    icaldurationtype step = icaldurationtype_null_duration();
    step.is_neg = days < 0 ? 1 : 0;
    step.days = static_cast<unsigned int>(days < 0 ? -days : days);
    return icaltime_add(date, step);
}

int durationSeconds(const icaldurationtype& duration) {
    const int seconds = static_cast<int>((duration.weeks * 7 + duration.days) * 86400 + duration.hours * 3600 +
                                         duration.minutes * 60 + duration.seconds);
    return duration.is_neg != 0 ? -seconds : seconds;
}

// The end of an occurrence starting at `local` (in the component's zone) and `start`.
TimePoint endOf(const EventComponent& event, icaltimetype local, TimePoint start, const icaltimezone* userZone) {
    const icaltimezone* zone = event.start.effectiveZone(userZone);
    if (event.start.isDate) {
        int days = 1;
        if (event.end && event.end->isDate) {
            // Whole days between the two dates, counted on UTC midnights.
            days = static_cast<int>((instantIn(event.end->local, nullptr) - instantIn(event.start.local, nullptr)) /
                                    std::chrono::hours(24));
        } else if (event.duration) {
            days = static_cast<int>(event.duration->weeks * 7 + event.duration->days);
            if (event.duration->is_neg != 0) {
                days = 0;
            }
        }
        days = std::max(days, 1);
        return instantIn(plusDays(local, days), zone);
    }
    if (event.end) {
        const TimePoint componentEnd = event.end->instant(userZone);
        const TimePoint componentStart = event.start.instant(userZone);
        return start + std::max(componentEnd - componentStart, TimePoint::duration::zero());
    }
    if (event.duration && event.duration->is_neg == 0) {
        const int days = static_cast<int>(event.duration->weeks * 7 + event.duration->days);
        const TimePoint dayShifted = days == 0 ? start : instantIn(plusDays(local, days), zone);
        const int seconds = durationSeconds(*event.duration) - days * 86400;
        return dayShifted + std::chrono::seconds(seconds);
    }
    return start;
}

struct Candidate {
    TimePoint start;
    TimePoint end;
};

class MasterExpansion {
public:
    MasterExpansion(const EventSeries& series, TimePoint from, TimePoint to, const icaltimezone* userZone)
        : master_(*series.master), from_(from), to_(to), userZone_(userZone) {
        for (const EventComponent& override : series.overrides) {
            replaced_.insert(override.recurrenceId->instant(userZone));
        }
    }

    std::vector<RawOccurrence> run() {
        const icaltimetype first = master_.start.local;
        add(first, master_.start.instant(userZone_), std::nullopt);
        for (const icalrecurrencetype& rule : master_.rules) {
            expandRule(rule);
        }
        for (const RecurrenceDate& date : master_.recurrenceDates) {
            const TimePoint start = date.start.instant(userZone_);
            std::optional<TimePoint> end = date.periodEnd;
            if (date.periodDuration) {
                end = start + std::chrono::seconds(durationSeconds(*date.periodDuration));
            }
            add(localIn(start, master_.start.effectiveZone(userZone_), master_.start.isDate), start, end);
        }
        return std::move(occurrences_);
    }

private:
    void expandRule(const icalrecurrencetype& rule) {
        icaltimetype dtstart = master_.start.local;
        dtstart.zone = master_.start.effectiveZone(userZone_);
        const std::unique_ptr<icalrecur_iterator, RecurIteratorDeleter> iterator(icalrecur_iterator_new(rule, dtstart));
        if (iterator == nullptr) {
            return;
        }
        for (int step = 0; step < maxRuleSteps; ++step) {
            const icaltimetype next = icalrecur_iterator_next(iterator.get());
            if (icaltime_is_null_time(next)) {
                return;
            }
            const TimePoint start = instantIn(next, master_.start.effectiveZone(userZone_));
            if (start >= to_) {
                return;
            }
            add(next, start, std::nullopt);
        }
    }

    void add(icaltimetype local, TimePoint start, std::optional<TimePoint> end) {
        if (!seen_.insert(start).second || replaced_.count(start) != 0 || isExcluded(local, start)) {
            return;
        }
        const TimePoint occurrenceEnd = end.value_or(endOf(master_, local, start, userZone_));
        if (overlaps(start, occurrenceEnd, from_, to_)) {
            occurrences_.push_back({start, occurrenceEnd, start, &master_});
        }
    }

    bool isExcluded(icaltimetype local, TimePoint start) const {
        return std::any_of(master_.exceptionDates.begin(), master_.exceptionDates.end(), [&](const TimeSpec& date) {
            if (date.isDate && !master_.start.isDate) {
                // A date excludes every occurrence on that day of the event's own calendar.
                return date.local.year == local.year && date.local.month == local.month && date.local.day == local.day;
            }
            return date.instant(userZone_) == start;
        });
    }

    const EventComponent& master_;
    TimePoint from_;
    TimePoint to_;
    const icaltimezone* userZone_;
    std::set<TimePoint> replaced_;
    std::set<TimePoint> seen_;
    std::vector<RawOccurrence> occurrences_;
};

} // namespace

std::vector<RawOccurrence> expandSeries(const EventSeries& series, TimePoint from, TimePoint to,
                                        const icaltimezone* userZone) {
    std::vector<RawOccurrence> result;
    if (series.master) {
        result = MasterExpansion(series, from, to, userZone).run();
    }
    for (const EventComponent& override : series.overrides) {
        const TimePoint start = override.start.instant(userZone);
        const TimePoint end = endOf(override, override.start.local, start, userZone);
        if (overlaps(start, end, from, to)) {
            result.push_back({start, end, override.recurrenceId->instant(userZone), &override});
        }
    }
    return result;
}

} // namespace vantor::store
