#pragma once

#include <string>

#include "core/dates/Calendar.h"

namespace vantor {

// A whole number written in the digits of the calendar's locale, without grouping: 12 is
// "12" in de_DE and "١٢" in ar_EG. Safe to call from any thread.
std::string numberText(long number, const Calendar& calendar);

} // namespace vantor
