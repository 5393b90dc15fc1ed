#include "core/dates/IcuSupport.h"

#include <cmath>
#include <stdexcept>

namespace vantor {

std::unique_ptr<icu::Calendar> Calendar::Engine::at(TimePoint date) const {
    std::unique_ptr<icu::Calendar> calendar(prototype->clone());
    if (!calendar) {
        throw std::runtime_error("ICU could not copy a calendar");
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(icu_support::toUDate(date), status);
    icu_support::check(status, "setting a calendar's time");
    return calendar;
}

namespace icu_support {

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

UDate toUDate(TimePoint date) { return static_cast<UDate>(date.time_since_epoch().count()); }

TimePoint fromUDate(UDate date) {
    return TimePoint(std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(date))));
}

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU failed ") + what + ": " + u_errorName(status));
    }
}

std::unique_ptr<icu::TimeZone> makeTimeZone(const TimeZone& zone) {
    std::unique_ptr<icu::TimeZone> result(icu::TimeZone::createTimeZone(fromUtf8(zone.identifier)));
    icu::UnicodeString id;
    if (!result || result->getID(id) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) {
        throw std::invalid_argument("unknown time zone \"" + zone.identifier + "\"");
    }
    return result;
}

icu::Locale makeLocale(const std::string& locale, const std::string& calendarIdentifier) {
    icu::Locale result(icu::Locale(locale.c_str()).getBaseName());
    UErrorCode status = U_ZERO_ERROR;
    result.setKeywordValue("calendar", calendarIdentifier.c_str(), status);
    check(status, "setting a locale's calendar");
    return result;
}

} // namespace icu_support
} // namespace vantor
