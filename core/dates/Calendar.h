#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dates/CalendarComponent.h"
#include "core/dates/DateComponents.h"
#include "core/dates/DateInterval.h"
#include "core/model/TimeZone.h"
#include "core/values/TimePoint.h"

namespace vantor {

// A calendar system bound to a locale and a time zone: every date computation of the
// application goes through one. A value: copies share the immutable engine behind it, and
// every operation may be called from any thread.
class Calendar {
public:
    // The locale's own calendar system (buddhist for "th_TH", gregorian for "de_DE").
    // Throws std::invalid_argument for a time zone that is not known.
    static Calendar forLocale(const std::string& locale, const TimeZone& timeZone);
    // A given calendar system ("gregorian", "buddhist", "japanese", ...). Throws
    // std::invalid_argument for an unknown system or time zone.
    static Calendar make(const std::string& identifier, const std::string& locale, const TimeZone& timeZone);

    const std::string& identifier() const noexcept { return identifier_; }
    const std::string& locale() const noexcept { return locale_; }
    const TimeZone& timeZone() const noexcept { return timeZone_; }
    int firstWeekday() const noexcept { return firstWeekday_; } // 1 Sunday ... 7 Saturday
    int minimumDaysInFirstWeek() const noexcept { return minimumDaysInFirstWeek_; }

    // The same calendar system and locale in another time zone.
    Calendar withTimeZone(const TimeZone& timeZone) const;

    bool isDateInSameDay(TimePoint a, TimePoint b) const;
    // Orders two dates by the unit of `granularity` that holds each (year, month, day, hour,
    // minute or second); dates within the same unit compare equal.
    std::strong_ordering compare(TimePoint a, TimePoint b, CalendarComponent granularity) const;
    // Whether `date` falls on a day from the day of `start` to the day of the last second
    // before `end` (the end's own day when the item has no length); false when end < start.
    bool isDateInRange(TimePoint date, TimePoint start, TimePoint end) const;

    int component(CalendarComponent component, TimePoint date) const;
    // The difference from `from` to `to` in the given units, the largest unit first; each
    // present field of the result is one of `units`. Negative when `to` lies before `from`.
    DateComponents components(const std::vector<CalendarComponent>& units, TimePoint from, TimePoint to) const;
    // Whether every present field of `components` (hour, minute, ...) equals the date's.
    bool matches(TimePoint date, const DateComponents& components) const;

    // `amount` of `component` added without wrapping: a month from 31 January gives the last
    // day of February, a week of month is seven days, days keep the wall time across a
    // daylight-saving change. None when the calendar cannot form the sum.
    std::optional<TimePoint> dateByAdding(CalendarComponent component, int amount, TimePoint date) const;
    // Every present field added, the largest first, as above.
    std::optional<TimePoint> dateByAdding(const DateComponents& components, TimePoint date) const;
    // The given wall time on the day of `date`; a time that the day skips gives the next time
    // that exists, a time that the day repeats gives the first of the two. None for a time
    // out of range.
    std::optional<TimePoint> dateBySettingTime(int hour, int minute, int second, TimePoint date) const;
    TimePoint startOfDay(TimePoint date) const;
    // The date of year, month and day (required) at the optional hour, minute and second
    // (0 when absent) in this calendar's system and time zone.
    std::optional<TimePoint> date(const DateComponents& components) const;
    // The day, month or year that holds `date`; none for another component.
    std::optional<DateInterval> dateInterval(CalendarComponent unit, TimePoint date) const;

    // One-letter weekday names, Sunday first, as the locale writes them standing alone.
    std::vector<std::string> veryShortWeekdaySymbols() const;

    friend bool operator==(const Calendar& a, const Calendar& b) {
        return a.identifier_ == b.identifier_ && a.locale_ == b.locale_ && a.timeZone_ == b.timeZone_ &&
               a.firstWeekday_ == b.firstWeekday_ && a.minimumDaysInFirstWeek_ == b.minimumDaysInFirstWeek_;
    }

    struct Engine; // the arithmetic behind the value, private to this module

private:
    Calendar(std::shared_ptr<const Engine> engine, std::string locale);

    std::shared_ptr<const Engine> engine_;
    std::string identifier_;
    std::string locale_;
    TimeZone timeZone_;
    int firstWeekday_ = 1;
    int minimumDaysInFirstWeek_ = 1;
};

} // namespace vantor
