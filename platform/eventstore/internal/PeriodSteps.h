#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/eventstore/internal/Ical.h"
#include "platform/eventstore/internal/RuleIterator.h"

namespace vantor::store {

inline constexpr std::int64_t secondsPerDay = 86400;

// 0 for Sunday to 6 for Saturday, of a wall-clock time in seconds.
int weekdayOf(std::int64_t wall);
int daysInMonth(int year, int month);

inline bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// What a rule stepped by the store is made of.
struct RuleParts {
    std::vector<int> seconds, minutes, hours, weekdays, monthDays, months, setPositions, yearDays, weekNumbers;
    std::vector<int> dayPositions; // of each BYDAY entry, 0 for every such weekday
    bool anyPositionedDay = false;
    bool anyYearDayOrWeek = false;
};

RuleParts partsOf(const icalrecurrencetype& rule);

// A time-of-day list of a rule, DTSTART's own where the rule gives none.
std::vector<int> orOwn(const std::vector<int>& list, int own);

// Steps a rule period by period: each period's candidates, sorted, are filtered by the set
// positions and handed out from DTSTART on, until COUNT or UNTIL.
class PeriodSteps : public RuleIterator {
public:
    PeriodSteps(const icalrecurrencetype& rule, const icaltimetype& dtstart);

    icaltimetype next() override;
    int stepsOfLast() const override { return steps_; }

protected:
    // The first period at or after `index` that may have candidates: periods of a day that the
    // day filters leave out are stepped over at once.
    virtual std::int64_t firstUsefulPeriod(std::int64_t index) const { return index; }
    // The sorted candidates of the period `index` (in periods of the rule's unit from the first).
    virtual std::vector<std::int64_t> candidates(std::int64_t index) const = 0;
    // The wall-clock start of period `index`.
    virtual std::int64_t periodStart(std::int64_t index) const = 0;

    // How many periods in a row may give nothing before the rule counts as ended.
    virtual int maxEmptyPeriods() const { return 200000; }
    // Whether a day passes the month, weekday and month-day filters.
    bool passesDayFilters(std::int64_t wall) const;

    const RuleParts parts_;
    const std::int64_t start_;
    const bool isDate_;
    const int interval_;

private:
    void fill();

    const int count_;
    const std::int64_t until_;
    std::int64_t index_ = 0;
    int handedOut_ = 0;
    int emptyPeriods_ = 0;
    int steps_ = 0;
    bool done_ = false;
    std::deque<std::int64_t> ready_;
};

} // namespace vantor::store
