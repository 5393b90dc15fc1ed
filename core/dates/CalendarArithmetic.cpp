// The calendar's arithmetic: comparison, fields, differences, sums and forming dates.
#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/dates/Calendar.h"
#include "core/dates/IcuSupport.h"

namespace vantor {
namespace {

using namespace icu_support;

UCalendarDateFields icuField(CalendarComponent component) {
    switch (component) {
    case CalendarComponent::year:
        return UCAL_YEAR;
    case CalendarComponent::month:
        return UCAL_MONTH;
    case CalendarComponent::weekOfYear:
        return UCAL_WEEK_OF_YEAR;
    case CalendarComponent::weekOfMonth:
        return UCAL_WEEK_OF_MONTH;
    case CalendarComponent::day:
        return UCAL_DATE;
    case CalendarComponent::weekday:
        return UCAL_DAY_OF_WEEK;
    case CalendarComponent::hour:
        return UCAL_HOUR_OF_DAY;
    case CalendarComponent::minute:
        return UCAL_MINUTE;
    case CalendarComponent::second:
        return UCAL_SECOND;
    }
    throw std::invalid_argument("unknown calendar component");
}

int get(icu::Calendar& calendar, UCalendarDateFields field) {
    UErrorCode status = U_ZERO_ERROR;
    const int value = calendar.get(field, status);
    check(status, "reading a calendar field");
    return value;
}

std::optional<TimePoint> timeOf(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate result = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return fromUDate(result);
}

// The first instant of the hour, minute or second that holds `date`, in the zone's own
// local time (offsets need not be whole hours).
TimePoint truncated(const icu::Calendar& calendar, TimePoint date, std::chrono::milliseconds unit) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    calendar.getTimeZone().getOffset(toUDate(date), false, raw, dst, status);
    check(status, "reading a time zone offset");
    const std::chrono::milliseconds local = date.time_since_epoch() + std::chrono::milliseconds(raw + dst);
    auto remainder = local % unit;
    if (remainder < std::chrono::milliseconds(0)) {
        remainder += unit;
    }
    return date - remainder;
}

std::strong_ordering compareFields(icu::Calendar& a, icu::Calendar& b,
                                   std::initializer_list<UCalendarDateFields> fields) {
    for (const UCalendarDateFields field : fields) {
        if (const auto order = get(a, field) <=> get(b, field); order != std::strong_ordering::equal) {
            return order;
        }
    }
    return std::strong_ordering::equal;
}

std::chrono::milliseconds unitLength(CalendarComponent granularity) {
    switch (granularity) {
    case CalendarComponent::hour:
        return std::chrono::hours(1);
    case CalendarComponent::minute:
        return std::chrono::minutes(1);
    default:
        return std::chrono::seconds(1);
    }
}

// Whether adding `amount` of `component` stays, even roughly, within the years the calendar
// can compute; ICU's own fields would overflow silently beyond them.
bool withinCalendarRange(TimePoint date, CalendarComponent component, std::int64_t amount) {
    constexpr double supportedMilliseconds = 183882168921600000.0; // ICU's limit, about 5.8 million years
    const double dayLength = 86400000.0;
    double unit = 1000.0;
    switch (component) {
    case CalendarComponent::year:
        unit = 366 * dayLength;
        break;
    case CalendarComponent::month:
        unit = 31 * dayLength;
        break;
    case CalendarComponent::weekOfYear:
    case CalendarComponent::weekOfMonth:
        unit = 7 * dayLength;
        break;
    case CalendarComponent::day:
    case CalendarComponent::weekday:
        unit = dayLength;
        break;
    case CalendarComponent::hour:
        unit = 3600000.0;
        break;
    case CalendarComponent::minute:
        unit = 60000.0;
        break;
    case CalendarComponent::second:
        break;
    }
    const double result = toUDate(date) + static_cast<double>(amount) * unit;
    return result > -supportedMilliseconds && result < supportedMilliseconds;
}

} // namespace

std::strong_ordering Calendar::compare(TimePoint a, TimePoint b, CalendarComponent granularity) const {
    switch (granularity) {
    case CalendarComponent::hour:
    case CalendarComponent::minute:
    case CalendarComponent::second: {
        const auto unit = unitLength(granularity);
        return truncated(*engine_->prototype, a, unit) <=> truncated(*engine_->prototype, b, unit);
    }
    default:
        break;
    }
    const auto first = engine_->at(a);
    const auto second = engine_->at(b);
    switch (granularity) {
    case CalendarComponent::year:
        return compareFields(*first, *second, {UCAL_EXTENDED_YEAR});
    case CalendarComponent::month:
        return compareFields(*first, *second, {UCAL_EXTENDED_YEAR, UCAL_MONTH, UCAL_IS_LEAP_MONTH});
    case CalendarComponent::weekOfYear:
    case CalendarComponent::weekOfMonth:
        return compareFields(*first, *second, {UCAL_YEAR_WOY, UCAL_WEEK_OF_YEAR});
    default:
        return compareFields(*first, *second, {UCAL_JULIAN_DAY});
    }
}

int Calendar::component(CalendarComponent component, TimePoint date) const {
    const auto calendar = engine_->at(date);
    const int value = get(*calendar, icuField(component));
    return component == CalendarComponent::month ? value + 1 : value;
}

DateComponents Calendar::components(const std::vector<CalendarComponent>& units, TimePoint from, TimePoint to) const {
    const auto calendar = engine_->at(from);
    const auto wanted = [&units](CalendarComponent c) {
        return std::find(units.begin(), units.end(), c) != units.end();
    };
    const auto difference = [&](CalendarComponent c) -> std::optional<int> {
        if (!wanted(c)) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        const int value = calendar->fieldDifference(toUDate(to), icuField(c), status);
        check(status, "measuring a span");
        return value;
    };
    DateComponents result;
    result.year = difference(CalendarComponent::year);
    result.month = difference(CalendarComponent::month);
    result.weekOfMonth = difference(CalendarComponent::weekOfMonth);
    result.day = difference(CalendarComponent::day);
    result.hour = difference(CalendarComponent::hour);
    result.minute = difference(CalendarComponent::minute);
    result.second = difference(CalendarComponent::second);
    return result;
}

std::optional<TimePoint> Calendar::dateByAdding(CalendarComponent component, int amount, TimePoint date) const {
    if (!withinCalendarRange(date, component, amount)) {
        return std::nullopt;
    }
    const auto calendar = engine_->at(date);
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(icuField(component), amount, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return timeOf(*calendar);
}

std::optional<TimePoint> Calendar::dateByAdding(const DateComponents& components, TimePoint date) const {
    const auto calendar = engine_->at(date);
    const std::array<std::pair<std::optional<int>, CalendarComponent>, 7> fields{{
        {components.year, CalendarComponent::year},
        {components.month, CalendarComponent::month},
        {components.weekOfMonth, CalendarComponent::weekOfMonth},
        {components.day, CalendarComponent::day},
        {components.hour, CalendarComponent::hour},
        {components.minute, CalendarComponent::minute},
        {components.second, CalendarComponent::second},
    }};
    for (const auto& [amount, component] : fields) {
        if (!amount) {
            continue;
        }
        const std::optional<TimePoint> current = timeOf(*calendar);
        if (!current || !withinCalendarRange(*current, component, *amount)) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        calendar->add(icuField(component), *amount, status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
    }
    return timeOf(*calendar);
}

std::optional<TimePoint> Calendar::dateBySettingTime(int hour, int minute, int second, TimePoint date) const {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const auto calendar = engine_->at(date);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    calendar->set(UCAL_MILLISECOND, 0);
    return timeOf(*calendar);
}

TimePoint Calendar::startOfDay(TimePoint date) const {
    const auto start = dateBySettingTime(0, 0, 0, date);
    if (!start) {
        throw std::runtime_error("the calendar found no start of the day");
    }
    return *start;
}

std::optional<TimePoint> Calendar::date(const DateComponents& components) const {
    if (!components.year || !components.month || !components.day) {
        return std::nullopt;
    }
    std::unique_ptr<icu::Calendar> calendar(engine_->prototype->clone());
    calendar->clear();
    calendar->set(UCAL_YEAR, *components.year);
    calendar->set(UCAL_MONTH, *components.month - 1);
    calendar->set(UCAL_DATE, *components.day);
    calendar->set(UCAL_HOUR_OF_DAY, components.hour.value_or(0));
    calendar->set(UCAL_MINUTE, components.minute.value_or(0));
    calendar->set(UCAL_SECOND, components.second.value_or(0));
    return timeOf(*calendar);
}

std::optional<DateInterval> Calendar::dateInterval(CalendarComponent unit, TimePoint date) const {
    UCalendarDateFields periodField = UCAL_DATE;
    const auto calendar = engine_->at(date);
    switch (unit) {
    case CalendarComponent::day:
        break;
    case CalendarComponent::month:
        calendar->set(UCAL_DATE, 1);
        periodField = UCAL_MONTH;
        break;
    case CalendarComponent::year:
        calendar->set(UCAL_DAY_OF_YEAR, 1);
        periodField = UCAL_YEAR;
        break;
    default:
        return std::nullopt;
    }
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const std::optional<TimePoint> start = timeOf(*calendar);
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(periodField, 1, status);
    const std::optional<TimePoint> end = U_SUCCESS(status) ? timeOf(*calendar) : std::nullopt;
    if (!start || !end) {
        return std::nullopt;
    }
    return DateInterval{*start, *end};
}

} // namespace vantor
