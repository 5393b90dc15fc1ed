#include "platform/eventstore/internal/PeriodSteps.h"

#include <algorithm>

namespace vantor::store {
namespace {

std::vector<int> listOf(const short* values, int size) {
    std::vector<int> list;
    for (int i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        list.push_back(values[i]);
    }
    return list;
}

// The rule's end on the wall clock: UNTIL (a date's whole day), else none.
std::int64_t untilOf(const icalrecurrencetype& rule) {
    if (icaltime_is_null_time(rule.until)) {
        return INT64_MAX;
    }
    return rule.until.is_date != 0 ? wallSeconds(rule.until) + secondsPerDay - 1 : wallSeconds(rule.until);
}

} // namespace

int weekdayOf(std::int64_t wall) {
    const std::int64_t days = (wall >= 0 ? wall : wall - (secondsPerDay - 1)) / secondsPerDay;
    return static_cast<int>(((days % 7) + 7 + 4) % 7); // 1 January 1970 was a Thursday
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

RuleParts partsOf(const icalrecurrencetype& rule) {
    RuleParts parts;
    parts.seconds = listOf(rule.by_second, ICAL_BY_SECOND_SIZE);
    parts.minutes = listOf(rule.by_minute, ICAL_BY_MINUTE_SIZE);
    parts.hours = listOf(rule.by_hour, ICAL_BY_HOUR_SIZE);
    for (const int day : listOf(rule.by_day, ICAL_BY_DAY_SIZE)) {
        const int position = icalrecurrencetype_day_position(static_cast<short>(day));
        parts.anyPositionedDay = parts.anyPositionedDay || position != 0;
        parts.dayPositions.push_back(position);
        parts.weekdays.push_back(static_cast<int>(icalrecurrencetype_day_day_of_week(static_cast<short>(day))) - 1);
    }
    parts.monthDays = listOf(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    for (const int month : listOf(rule.by_month, ICAL_BY_MONTH_SIZE)) {
        parts.months.push_back(icalrecurrencetype_month_month(static_cast<short>(month)));
    }
    parts.setPositions = listOf(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    parts.yearDays = listOf(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    parts.weekNumbers = listOf(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
    parts.anyYearDayOrWeek = !parts.yearDays.empty() || !parts.weekNumbers.empty();
    return parts;
}

std::vector<int> orOwn(const std::vector<int>& list, int own) { return list.empty() ? std::vector<int>{own} : list; }

PeriodSteps::PeriodSteps(const icalrecurrencetype& rule, const icaltimetype& dtstart) :
      parts_(partsOf(rule)), start_(wallSeconds(dtstart)), isDate_(dtstart.is_date != 0),
      interval_(std::max<int>(rule.interval, 1)), count_(rule.count), until_(untilOf(rule)) {}

icaltimetype PeriodSteps::next() {
    steps_ = 1;
    while (ready_.empty()) {
        if (done_ || ++emptyPeriods_ > maxEmptyPeriods()) {
            return icaltime_null_time();
        }
        ++steps_;
        fill();
    }
    const std::int64_t wall = ready_.front();
    ready_.pop_front();
    return wallFields(wall, isDate_);
}

bool PeriodSteps::passesDayFilters(std::int64_t wall) const {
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

void PeriodSteps::fill() {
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

} // namespace vantor::store
