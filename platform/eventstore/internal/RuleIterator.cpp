#include "platform/eventstore/internal/RuleIterator.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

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

constexpr std::int64_t secondsPerDay = 86400;

std::vector<int> listOf(const short* values, int size) {
    std::vector<int> list;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        list.push_back(values[i]);
    }
    return list;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// 0 for Sunday to 6 for Saturday.
int weekdayOf(std::int64_t wall) {
    const std::int64_t days = (wall >= 0 ? wall : wall - (secondsPerDay - 1)) / secondsPerDay;
    return static_cast<int>(((days % 7) + 7 + 4) % 7); // 1 January 1970 was a Thursday
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// What a rule stepped here is made of.
struct Parts {
    std::vector<int> seconds, minutes, hours, weekdays, monthDays, months, setPositions;
    bool anyPositionedDay = false;
    bool anyYearDayOrWeek = false;
};

Parts partsOf(const icalrecurrencetype& rule) {
    Parts parts;
    parts.seconds = listOf(rule.by_second, ICAL_BY_SECOND_SIZE);
    parts.minutes = listOf(rule.by_minute, ICAL_BY_MINUTE_SIZE);
    parts.hours = listOf(rule.by_hour, ICAL_BY_HOUR_SIZE);
    for (const int day : listOf(rule.by_day, ICAL_BY_DAY_SIZE)) {
        if (icalrecurrencetype_day_position(static_cast<short>(day)) != 0) {
            parts.anyPositionedDay = true;
        }
        parts.weekdays.push_back(static_cast<int>(icalrecurrencetype_day_day_of_week(static_cast<short>(day))) - 1);
    }
    parts.monthDays = listOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    for (const int month : listOf(rule.by_month, ICAL_BY_MONTH_SIZE)) {
        parts.months.push_back(icalrecurrencetype_month_month(static_cast<short>(month)));
    }
    parts.setPositions = listOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    parts.anyYearDayOrWeek =
        rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX;
    return parts;
}

// The rule's end on the wall clock: UNTIL (a date's whole day), else none.
std::int64_t untilOf(const icalrecurrencetype& rule) {
    if (icaltime_is_null_time(rule.until)) {
        return INT64_MAX;
    }
    return rule.until.is_date != 0 ? wallSeconds(rule.until) + secondsPerDay - 1 : wallSeconds(rule.until);
}

// Steps a rule period by period: each period's candidates, sorted, are filtered by the set
// positions and handed out from DTSTART on, until COUNT or UNTIL.
class PeriodSteps : public RuleIterator {
public:
    PeriodSteps(const icalrecurrencetype& rule, const icaltimetype& dtstart) :
          parts_(partsOf(rule)), start_(wallSeconds(dtstart)), isDate_(dtstart.is_date != 0),
          interval_(std::max<int>(rule.interval, 1)), count_(rule.count), until_(untilOf(rule)) {}

    icaltimetype next() override {
        steps_ = 1;
        while (ready_.empty()) {
            if (done_ || ++emptyPeriods_ > maxEmptyPeriods) {
                return icaltime_null_time();
            }
            ++steps_;
            fill();
        }
        const std::int64_t wall = ready_.front();
        ready_.pop_front();
        return wallFields(wall, isDate_);
    }

    int stepsOfLast() const override { return steps_; }

protected:
    // The first period at or after `index` that may have candidates: periods of a day that the
    // day filters leave out are stepped over at once.
    virtual std::int64_t firstUsefulPeriod(std::int64_t index) const { return index; }
    // The sorted candidates of the period `index` (in periods of the rule's unit from the first).
    virtual std::vector<std::int64_t> candidates(std::int64_t index) const = 0;
    // The wall-clock start of the period that holds DTSTART, and of period `index`.
    virtual std::int64_t periodStart(std::int64_t index) const = 0;

    bool passesDayFilters(std::int64_t wall) const {
        const icaltimetype fields = wallFields(wall);
        if (!parts_.months.empty() && !contains(parts_.months, fields.month)) {
            return false;
        }
        if (!parts_.weekdays.empty() && !contains(parts_.weekdays, weekdayOf(wall))) {
            return false;
        }
        if (!parts_.monthDays.empty()) {
            const int last = daysInMonth(fields.year, fields.month);
            if (!contains(parts_.monthDays, fields.day) && !contains(parts_.monthDays, fields.day - last - 1)) {
                return false;
            }
        }
        return true;
    }

    const Parts parts_;
    const std::int64_t start_;

private:
    static constexpr int maxEmptyPeriods = 200000;

    void fill() {
        index_ = firstUsefulPeriod(index_);
        if (periodStart(index_) > until_) {
            done_ = true;
            return;
        }
        std::vector<std::int64_t> found = candidates(index_);
        index_ += interval_;
        if (!parts_.setPositions.empty()) {
            std::vector<std::int64_t> chosen;
            const auto size = static_cast<int>(found.size());
            for (const int position : parts_.setPositions) {
                const int at = position > 0 ? position - 1 : size + position;
                if (at >= 0 && at < size) {
                    chosen.push_back(found[static_cast<std::size_t>(at)]);
                }
            }
            std::sort(chosen.begin(), chosen.end());
            chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
            found = std::move(chosen);
        }
        for (const std::int64_t wall : found) {
            if (wall < start_) {
                continue;
            }
            if (wall > until_ || (count_ > 0 && handedOut_ >= count_)) {
                done_ = true;
                return;
            }
            ++handedOut_;
            ready_.push_back(wall);
            emptyPeriods_ = 0;
        }
    }

    const bool isDate_;

protected:
    const int interval_;

private:
    const int count_;
    const std::int64_t until_;
    std::int64_t index_ = 0;
    int handedOut_ = 0;
    int emptyPeriods_ = 0;
    int steps_ = 0;
    bool done_ = false;
    std::deque<std::int64_t> ready_;
};

// The time-of-day lists of a rule, DTSTART's own where the rule gives none.
std::vector<int> orOwn(const std::vector<int>& list, int own) { return list.empty() ? std::vector<int>{own} : list; }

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

bool steppedHere(const icalrecurrencetype& rule, const Parts& parts) {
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

} // namespace

std::unique_ptr<RuleIterator> ruleIterator(const icalrecurrencetype& rule, const icaltimetype& dtstart) {
    const Parts parts = partsOf(rule);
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
