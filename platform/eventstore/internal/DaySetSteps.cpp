#include "platform/eventstore/internal/DaySetSteps.h"

#include <chrono>

#include "platform/eventstore/internal/PeriodSteps.h"

namespace vantor::store {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days since the epoch.
std::int64_t dayNumber(int year, int month, int day) {
    return sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                    std::chrono::day(static_cast<unsigned>(day)))
        .time_since_epoch()
        .count();
}

struct Date {
    int year;
    int month;
    int day;
};

Date dateOf(std::int64_t number) {
    const year_month_day date{sys_days(std::chrono::days(number))};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

int weekdayOfDay(std::int64_t number) { return weekdayOf(number * secondsPerDay); }

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The first day of week 1 of `year`: the week from `weekStart` holding at least four of its days.
std::int64_t firstWeekOf(int year, int weekStart) {
    const std::int64_t january1 = dayNumber(year, 1, 1);
    const int back = (weekdayOfDay(january1) - weekStart + 7) % 7;
    return january1 - back + (back >= 4 ? 7 : 0);
}

class DaySetSteps final : public PeriodSteps {
public:
    DaySetSteps(const icalrecurrencetype& rule, const icaltimetype& dtstart) :
          PeriodSteps(rule, dtstart), freq_(rule.freq),
          first_(dateOf(dayNumber(dtstart.year, dtstart.month, dtstart.day))),
          weekStart_(rule.week_start == ICAL_NO_WEEKDAY ? 1 : static_cast<int>(rule.week_start) - 1),
          hours_(orOwn(parts_.hours, dtstart.hour)), minutes_(orOwn(parts_.minutes, dtstart.minute)),
          seconds_(orOwn(parts_.seconds, dtstart.second)) {
        if (dtstart.is_date != 0) {
            hours_ = minutes_ = seconds_ = {0};
        }
        const std::int64_t firstDay = dayNumber(first_.year, first_.month, first_.day);
        firstWeek_ = firstDay - (weekdayOfDay(firstDay) - weekStart_ + 7) % 7;
        startWeekday_ = weekdayOfDay(firstDay);
    }

protected:
    std::int64_t periodStart(std::int64_t index) const override {
        switch (freq_) {
        case ICAL_DAILY_RECURRENCE:
            return (dayNumber(first_.year, first_.month, first_.day) + index) * secondsPerDay;
        case ICAL_WEEKLY_RECURRENCE:
            return (firstWeek_ + index * 7) * secondsPerDay;
        case ICAL_MONTHLY_RECURRENCE: {
            const auto [year, month] = monthOf(index);
            return dayNumber(year, month, 1) * secondsPerDay;
        }
        default:
            return dayNumber(first_.year + static_cast<int>(index), 1, 1) * secondsPerDay;
        }
    }

    // The calendar repeats every 400 years, so a rule that gives nothing for that long never
    // will, whatever its interval.
    int maxEmptyPeriods() const override {
        switch (freq_) {
        case ICAL_DAILY_RECURRENCE:
            return 146097;
        case ICAL_WEEKLY_RECURRENCE:
            return 20871;
        case ICAL_MONTHLY_RECURRENCE:
            return 4800;
        default:
            return 400;
        }
    }

    std::vector<std::int64_t> candidates(std::int64_t index) const override {
        std::vector<std::int64_t> found;
        for (const std::int64_t day : days(index)) {
            for (const int hour : hours_) {
                for (const int minute : minutes_) {
                    for (const int second : seconds_) {
                        found.push_back(day * secondsPerDay + hour * 3600 + minute * 60 + second);
                    }
                }
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end()); // a value listed twice
        return found;
    }

private:
    std::pair<int, int> monthOf(std::int64_t index) const {
        const std::int64_t months = static_cast<std::int64_t>(first_.year) * 12 + (first_.month - 1) + index;
        return {static_cast<int>(months / 12), static_cast<int>(months % 12) + 1};
    }

    // The days of period `index` before the day filters.
    std::vector<std::int64_t> days(std::int64_t index) const {
        std::int64_t from = 0;
        std::int64_t to = 0; // exclusive
        switch (freq_) {
        case ICAL_DAILY_RECURRENCE:
            from = periodStart(index) / secondsPerDay;
            to = from + 1;
            break;
        case ICAL_WEEKLY_RECURRENCE:
            from = firstWeek_ + index * 7;
            to = from + 7;
            break;
        case ICAL_MONTHLY_RECURRENCE: {
            const auto [year, month] = monthOf(index);
            from = dayNumber(year, month, 1);
            to = from + daysInMonth(year, month);
            break;
        }
        default:
            return yearDays(first_.year + static_cast<int>(index));
        }
        std::vector<std::int64_t> kept;
        for (std::int64_t day = from; day < to; ++day) {
            if (keeps(day, dateOf(day))) {
                kept.push_back(day);
            }
        }
        return kept;
    }

    std::vector<std::int64_t> yearDays(int year) const {
        std::vector<std::int64_t> kept;
        const bool anyDayPart = !parts_.weekNumbers.empty() || !parts_.yearDays.empty() || !parts_.monthDays.empty() ||
                                !parts_.weekdays.empty();
        if (!anyDayPart) {
            // DTSTART's day in each listed month, or in DTSTART's month.
            for (int month = 1; month <= 12; ++month) {
                const bool listed = parts_.months.empty() ? month == first_.month : contains(parts_.months, month);
                if (listed && first_.day <= daysInMonth(year, month)) {
                    kept.push_back(dayNumber(year, month, first_.day));
                }
            }
            return kept;
        }
        const std::int64_t from = dayNumber(year, 1, 1);
        const std::int64_t to = dayNumber(year + 1, 1, 1);
        for (std::int64_t day = from; day < to; ++day) {
            if (keeps(day, dateOf(day))) {
                kept.push_back(day);
            }
        }
        return kept;
    }

    // Whether a day of the period passes the rule's day parts.
    bool keeps(std::int64_t day, const Date& date) const {
        if (!parts_.months.empty() && !contains(parts_.months, date.month)) {
            return false;
        }
        if (!parts_.weekNumbers.empty() && !inListedWeek(day, date.year)) {
            return false;
        }
        const int monthLength = daysInMonth(date.year, date.month);
        if (!parts_.monthDays.empty() && !contains(parts_.monthDays, date.day) &&
            !contains(parts_.monthDays, date.day - monthLength - 1)) {
            return false;
        }
        if (!parts_.yearDays.empty()) {
            const auto ofYear = static_cast<int>(day - dayNumber(date.year, 1, 1)) + 1;
            const int yearLength = isLeap(date.year) ? 366 : 365;
            if (!contains(parts_.yearDays, ofYear) && !contains(parts_.yearDays, ofYear - yearLength - 1)) {
                return false;
            }
        }
        if (!parts_.weekdays.empty()) {
            return keepsWeekday(day, date);
        }
        if (parts_.monthDays.empty() && parts_.yearDays.empty()) {
            // A weekly or monthly rule without day parts repeats DTSTART's weekday or day.
            if (freq_ == ICAL_WEEKLY_RECURRENCE) {
                return weekdayOfDay(day) == startWeekday_;
            }
            if (freq_ == ICAL_MONTHLY_RECURRENCE) {
                return date.day == first_.day;
            }
        }
        return true;
    }

    // BYWEEKNO: the week of the day counted in the year its week belongs to, from WKST; the
    // first days of January may lie in the last week of the year before, the last days of
    // December in the first week of the next.
    bool inListedWeek(std::int64_t day, int year) const {
        int weekYear = year;
        if (day < firstWeekOf(year, weekStart_)) {
            weekYear = year - 1;
        } else if (day >= firstWeekOf(year + 1, weekStart_)) {
            weekYear = year + 1;
        }
        const std::int64_t week1 = firstWeekOf(weekYear, weekStart_);
        const auto weeks = static_cast<int>((firstWeekOf(weekYear + 1, weekStart_) - week1) / 7);
        const auto week = static_cast<int>((day - week1) / 7) + 1;
        return contains(parts_.weekNumbers, week) || contains(parts_.weekNumbers, week - weeks - 1);
    }

    // BYDAY: a plain weekday matches every such day; a positioned one the n-th such day of
    // the month (monthly rules, and yearly ones with BYMONTH) or of the year.
    bool keepsWeekday(std::int64_t day, const Date& date) const {
        const int weekday = weekdayOfDay(day);
        const bool inMonth = freq_ == ICAL_MONTHLY_RECURRENCE || !parts_.months.empty();
        for (std::size_t i = 0; i < parts_.weekdays.size(); ++i) {
            if (parts_.weekdays[i] != weekday) {
                continue;
            }
            const int position = parts_.dayPositions[i];
            if (position == 0 || freq_ == ICAL_DAILY_RECURRENCE || freq_ == ICAL_WEEKLY_RECURRENCE) {
                return true;
            }
            const std::int64_t first = inMonth ? dayNumber(date.year, date.month, 1) : dayNumber(date.year, 1, 1);
            const std::int64_t last =
                inMonth ? first + daysInMonth(date.year, date.month) - 1 : dayNumber(date.year, 12, 31);
            const auto fromStart = static_cast<int>((day - first) / 7) + 1;
            const auto fromEnd = -(static_cast<int>((last - day) / 7) + 1);
            if (position == fromStart || position == fromEnd) {
                return true;
            }
        }
        return false;
    }

    const icalrecurrencetype_frequency freq_;
    const Date first_;
    const int weekStart_; // 0 for Sunday
    std::vector<int> hours_;
    std::vector<int> minutes_;
    std::vector<int> seconds_;
    std::int64_t firstWeek_ = 0; // day number of the week holding DTSTART
    int startWeekday_ = 0;
};

} // namespace

std::unique_ptr<RuleIterator> daySetSteps(const icalrecurrencetype& rule, const icaltimetype& dtstart) {
    return std::make_unique<DaySetSteps>(rule, dtstart);
}

} // namespace vantor::store
