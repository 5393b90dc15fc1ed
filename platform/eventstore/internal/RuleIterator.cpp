#include "platform/eventstore/internal/RuleIterator.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/eventstore/internal/DaySetSteps.h"
#include "platform/eventstore/internal/PeriodSteps.h"

namespace vantor::store {
namespace {

class LibicalSteps final : public RuleIterator {
public:
    explicit LibicalSteps(icalrecur_iterator* iterator) : iterator_(iterator) {}
    ~LibicalSteps() override { icalrecur_iterator_free(iterator_); }
    LibicalSteps(const LibicalSteps&) = delete;
    LibicalSteps& operator=(const LibicalSteps&) = delete;

    icaltimetype next() override { return icalrecur_iterator_next(iterator_); }

private:
    icalrecur_iterator* iterator_;
};

// FREQ=WEEKLY with BYDAY: weeks begin on WKST, and every INTERVAL-th week from the one holding
// DTSTART has the listed days.
class WeeklySteps final : public PeriodSteps {
public:
    WeeklySteps(const icalrecurrencetype& rule, const icaltimetype& dtstart) :
          PeriodSteps(rule, dtstart), hours_(orOwn(parts_.hours, dtstart.hour)),
          minutes_(orOwn(parts_.minutes, dtstart.minute)), seconds_(orOwn(parts_.seconds, dtstart.second)) {
        const std::int64_t day = start_ - (start_ % secondsPerDay + secondsPerDay) % secondsPerDay;
        const int weekStart = static_cast<int>(rule.week_start) - 1; // 0 for Sunday
        const int back = ((weekdayOf(day) - (weekStart < 0 ? 1 : weekStart)) % 7 + 7) % 7;
        firstWeek_ = day - back * secondsPerDay;
        if (dtstart.is_date != 0) {
            hours_ = minutes_ = seconds_ = {0};
        }
    }

protected:
    std::int64_t periodStart(std::int64_t index) const override { return firstWeek_ + index * 7 * secondsPerDay; }

    std::vector<std::int64_t> candidates(std::int64_t index) const override {
        std::vector<std::int64_t> found;
        for (int offset = 0; offset < 7; ++offset) {
            const std::int64_t day = periodStart(index) + offset * secondsPerDay;
            if (!passesDayFilters(day)) {
                continue;
            }
            for (const int hour : hours_) {
                for (const int minute : minutes_) {
                    for (const int second : seconds_) {
                        found.push_back(day + hour * 3600 + minute * 60 + second);
                    }
                }
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::vector<int> hours_;
    std::vector<int> minutes_;
    std::vector<int> seconds_;
    std::int64_t firstWeek_ = 0;
};

// FREQ=HOURLY, MINUTELY or SECONDLY: every INTERVAL-th hour, minute or second from DTSTART
// that the day and time filters let through; the parts finer than the frequency list the
// times within each period.
class SubDailySteps final : public PeriodSteps {
public:
    SubDailySteps(const icalrecurrencetype& rule, const icaltimetype& dtstart) :
          PeriodSteps(rule, dtstart), unit_(unitOf(rule.freq)),
          minutes_(rule.freq == ICAL_HOURLY_RECURRENCE ? orOwn(parts_.minutes, dtstart.minute) : std::vector<int>{}),
          seconds_(rule.freq == ICAL_SECONDLY_RECURRENCE ? std::vector<int>{} : orOwn(parts_.seconds, dtstart.second)) {
    }

protected:
    std::int64_t periodStart(std::int64_t index) const override {
        return start_ - (start_ % unit_ + unit_) % unit_ + index * unit_;
    }

    std::int64_t firstUsefulPeriod(std::int64_t index) const override {
        // At most a few years of days are stepped over here; the caller's bound does the rest.
        for (int days = 0; days < 3000; ++days) {
            const std::int64_t start = periodStart(index);
            if (passesDayFilters(start)) {
                return index;
            }
            const std::int64_t nextDay =
                start - (start % secondsPerDay + secondsPerDay) % secondsPerDay + secondsPerDay;
            const std::int64_t step = unit_ * interval_;
            index += (nextDay - start + step - 1) / step * interval_;
        }
        return index;
    }

    std::vector<std::int64_t> candidates(std::int64_t index) const override {
        const std::int64_t period = periodStart(index);
        if (!passesDayFilters(period)) {
            return {};
        }
        const icaltimetype fields = wallFields(period);
        if (!parts_.hours.empty() && !contains(parts_.hours, fields.hour)) {
            return {};
        }
        if (unit_ < 3600 && !parts_.minutes.empty() && !contains(parts_.minutes, fields.minute)) {
            return {};
        }
        if (unit_ == 1 && !parts_.seconds.empty() && !contains(parts_.seconds, fields.second)) {
            return {};
        }
        std::vector<std::int64_t> found;
        const std::vector<int> minutes = minutes_.empty() ? std::vector<int>{fields.minute} : minutes_;
        const std::vector<int> seconds = seconds_.empty() ? std::vector<int>{fields.second} : seconds_;
        const std::int64_t hourStart = period - fields.minute * 60 - fields.second;
        for (const int minute : minutes) {
            for (const int second : seconds) {
                found.push_back(hourStart + minute * 60 + second);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    static std::int64_t unitOf(icalrecurrencetype_frequency freq) {
        return freq == ICAL_HOURLY_RECURRENCE ? 3600 : freq == ICAL_MINUTELY_RECURRENCE ? 60 : 1;
    }

    std::int64_t unit_;
    std::vector<int> minutes_; // listed per hour (HOURLY)
    std::vector<int> seconds_; // listed per minute (HOURLY, MINUTELY)
};

bool steppedHere(const icalrecurrencetype& rule, const RuleParts& parts) {
    if (rule.rscale != nullptr || parts.anyPositionedDay || parts.anyYearDayOrWeek) {
        return false;
    }
    if (rule.freq == ICAL_WEEKLY_RECURRENCE) {
        return parts.monthDays.empty() && !parts.weekdays.empty() && (rule.interval > 1 || !parts.setPositions.empty());
    }
    const bool subDaily = rule.freq == ICAL_HOURLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
                          rule.freq == ICAL_SECONDLY_RECURRENCE;
    // Every sub-daily rule: libical steps them through a calendar object, one field at a time,
    // which makes a rule every second cost a hundred times what stepping the clock does.
    return subDaily && parts.setPositions.empty();
}

bool anyTwice(std::vector<int> list) {
    std::sort(list.begin(), list.end());
    return std::adjacent_find(list.begin(), list.end()) != list.end();
}

// Shapes of daily and longer rules that libical 3.0 steps wrongly, found against a reference:
// a daily rule with a negative month day keeps DTSTART alone; week numbers miss the weeks that
// reach into the neighbouring years; a yearly rule with month days keeps DTSTART's month; times
// listed out of order, or a weekday listed twice, give unsorted or doubled starts; a weekly
// rule limited to months skips or doubles some.
bool steppedByDays(const icalrecurrencetype& rule, const RuleParts& parts) {
    if (rule.rscale != nullptr) {
        return false;
    }
    const bool anyNegativeMonthDay =
        std::any_of(parts.monthDays.begin(), parts.monthDays.end(), [](int day) { return day < 0; });
    const bool severalTimes = parts.hours.size() > 1 || parts.minutes.size() > 1 || parts.seconds.size() > 1;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        return anyNegativeMonthDay || parts.anyYearDayOrWeek || severalTimes;
    case ICAL_WEEKLY_RECURRENCE:
        return !parts.months.empty() || severalTimes || anyTwice(parts.weekdays);
    case ICAL_MONTHLY_RECURRENCE:
        return severalTimes || parts.anyYearDayOrWeek;
    case ICAL_YEARLY_RECURRENCE:
        return !parts.monthDays.empty() || !parts.weekdays.empty() || !parts.months.empty() || parts.anyYearDayOrWeek ||
               !parts.hours.empty() || !parts.minutes.empty() || !parts.seconds.empty();
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<RuleIterator> ruleIterator(const icalrecurrencetype& rule, const icaltimetype& dtstart) {
    const RuleParts parts = partsOf(rule);
    if (steppedByDays(rule, parts)) {
        return daySetSteps(rule, dtstart);
    }
    if (steppedHere(rule, parts)) {
        if (rule.freq == ICAL_WEEKLY_RECURRENCE) {
            return std::make_unique<WeeklySteps>(rule, dtstart);
        }
        if (dtstart.is_date == 0) {
            return std::make_unique<SubDailySteps>(rule, dtstart);
        }
    }
    icalrecur_iterator* iterator = icalrecur_iterator_new(rule, dtstart);
    if (iterator == nullptr) {
        return nullptr;
    }
    return std::make_unique<LibicalSteps>(iterator);
}

} // namespace vantor::store
