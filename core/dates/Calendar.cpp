#include "core/dates/Calendar.h"

#include <stdexcept>

#include <unicode/dtfmtsym.h>

#include "core/dates/IcuSupport.h"

namespace vantor {
namespace {

using namespace icu_support;

// The locale's name without keywords or encoding ("de_DE"); "en_US_POSIX" stays as it is.
std::string baseName(const std::string& locale) {
    const icu::Locale parsed(locale.c_str());
    if (parsed.isBogus()) {
        throw std::invalid_argument("unusable locale \"" + locale + "\"");
    }
    return parsed.getBaseName();
}

std::shared_ptr<const Calendar::Engine> makeEngine(const icu::Locale& locale, const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto engine = std::make_shared<Calendar::Engine>();
    engine->prototype.reset(icu::Calendar::createInstance(makeTimeZone(zone).release(), locale, status));
    check(status, "making a calendar");
    engine->prototype->setLenient(true);
    engine->prototype->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    engine->prototype->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return engine;
}

} // namespace

Calendar::Calendar(std::shared_ptr<const Engine> engine, std::string locale) :
      engine_(std::move(engine)), locale_(std::move(locale)) {
    const icu::Calendar& prototype = *engine_->prototype;
    UErrorCode status = U_ZERO_ERROR;
    identifier_ = prototype.getType();
    icu::UnicodeString zoneId;
    timeZone_ = TimeZone{toUtf8(prototype.getTimeZone().getID(zoneId))};
    firstWeekday_ = static_cast<int>(prototype.getFirstDayOfWeek(status));
    minimumDaysInFirstWeek_ = prototype.getMinimalDaysInFirstWeek();
    check(status, "reading a calendar's settings");
}

Calendar Calendar::forLocale(const std::string& locale, const TimeZone& timeZone) {
    std::string name = baseName(locale);
    auto engine = makeEngine(icu::Locale(name.c_str()), timeZone);
    return Calendar(std::move(engine), std::move(name));
}

Calendar Calendar::make(const std::string& identifier, const std::string& locale, const TimeZone& timeZone) {
    std::string name = baseName(locale);
    auto engine = makeEngine(makeLocale(name, identifier), timeZone);
    Calendar calendar(std::move(engine), std::move(name));
    if (calendar.identifier_ != identifier) {
        throw std::invalid_argument("unknown calendar system \"" + identifier + "\"");
    }
    return calendar;
}

Calendar Calendar::withTimeZone(const TimeZone& timeZone) const {
    return Calendar(makeEngine(makeLocale(locale_, identifier_), timeZone), locale_);
}

std::vector<std::string> Calendar::veryShortWeekdaySymbols() const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(makeLocale(locale_, identifier_), identifier_.c_str(), status);
    check(status, "loading weekday names");
    int32_t count = 0;
    const icu::UnicodeString* names =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
    std::vector<std::string> result;
    for (int32_t i = UCAL_SUNDAY; i < count && i <= UCAL_SATURDAY; ++i) {
        result.push_back(toUtf8(names[i]));
    }
    return result;
}

bool Calendar::isDateInSameDay(TimePoint a, TimePoint b) const {
    return compare(a, b, CalendarComponent::day) == std::strong_ordering::equal;
}

bool Calendar::isDateInRange(TimePoint date, TimePoint start, TimePoint end) const {
    if (end < start) {
        return false;
    }
    const TimePoint lastInstant = end == start ? end : dateByAdding(CalendarComponent::second, -1, end).value_or(end);
    return compare(date, start, CalendarComponent::day) != std::strong_ordering::less &&
           compare(date, lastInstant, CalendarComponent::day) != std::strong_ordering::greater;
}

bool Calendar::matches(TimePoint date, const DateComponents& components) const {
    const auto fieldMatches = [&](const std::optional<int>& wanted, CalendarComponent c) {
        return !wanted || *wanted == component(c, date);
    };
    return fieldMatches(components.year, CalendarComponent::year) &&
           fieldMatches(components.month, CalendarComponent::month) &&
           fieldMatches(components.weekOfMonth, CalendarComponent::weekOfMonth) &&
           fieldMatches(components.day, CalendarComponent::day) &&
           fieldMatches(components.hour, CalendarComponent::hour) &&
           fieldMatches(components.minute, CalendarComponent::minute) &&
           fieldMatches(components.second, CalendarComponent::second);
}

} // namespace vantor
