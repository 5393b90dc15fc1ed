#pragma once

// ICU glue shared by this module's sources; never included from outside core/dates.

#include <memory>
#include <string>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "core/dates/Calendar.h"
#include "core/model/TimeZone.h"
#include "core/values/TimePoint.h"

namespace vantor {

struct Calendar::Engine {
    std::unique_ptr<icu::Calendar> prototype; // never changed after construction

    // A private copy of the calendar set to `date`, for one operation.
    std::unique_ptr<icu::Calendar> at(TimePoint date) const;
};

namespace icu_support {

icu::UnicodeString fromUtf8(std::string_view text);
std::string toUtf8(const icu::UnicodeString& text);

UDate toUDate(TimePoint date);
TimePoint fromUDate(UDate date);

// Throws std::runtime_error naming `what` when ICU reported a failure.
void check(UErrorCode status, const char* what);

// The zone of that identifier; throws std::invalid_argument when ICU does not know it.
std::unique_ptr<icu::TimeZone> makeTimeZone(const TimeZone& zone);
// The locale with its calendar system as a keyword, so that formats use that system's data.
icu::Locale makeLocale(const std::string& locale, const std::string& calendarIdentifier);

} // namespace icu_support
} // namespace vantor
