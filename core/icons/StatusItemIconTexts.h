#pragma once

#include <string>
#include <string_view>

#include "core/dates/DateProviding.h"

namespace vantor {

// The day of the month of the provider's current date, in its calendar and locale ("3").
std::string iconDayText(const DateProviding& dateProvider);

// The abbreviated weekday of the provider's current date in upper case, without periods
// at either end ("Mo." gives "MO").
std::string iconWeekdayText(const DateProviding& dateProvider);

// The text without periods at its start and end; periods inside it stay.
std::string_view trimmingPeriods(std::string_view text);

} // namespace vantor
