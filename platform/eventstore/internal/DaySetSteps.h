#pragma once

#include <memory>

#include "platform/eventstore/internal/Ical.h"
#include "platform/eventstore/internal/RuleIterator.h"

namespace vantor::store {

// Steps a DAILY, WEEKLY, MONTHLY or YEARLY rule as RFC 5545 sets it out: each period's days
// are the days its BYMONTH, BYWEEKNO, BYYEARDAY, BYMONTHDAY and BYDAY parts give (negative
// values counting from the end, positioned weekdays within the month or the year, ISO weeks
// from WKST that may reach into the neighbouring years), at the times of BYHOUR, BYMINUTE and
// BYSECOND. Both on the wall clock, as for `ruleIterator`.
std::unique_ptr<RuleIterator> daySetSteps(const icalrecurrencetype& rule, const icaltimetype& dtstart);

} // namespace vantor::store
