#pragma once

#include <memory>

#include "platform/eventstore/internal/Ical.h"

namespace vantor::store {

// The starts a repeat rule gives, on the wall clock, in order.
class RuleIterator {
public:
    virtual ~RuleIterator() = default;
    // The next start; the null time when the rule has no more.
    virtual icaltimetype next() = 0;
};

// The starts of `rule` from `dtstart`, both on the wall clock without a zone (an UNTIL
// already read on that clock). libical steps most rules; a few shapes that libical 3.0 steps
// wrongly are stepped here: a weekly rule with days and an interval or set positions, and an
// hourly, minutely or secondly rule with an interval and a filter. Null when libical cannot
// step the rule at all. The rule's RSCALE text must outlive the iterator.
std::unique_ptr<RuleIterator> ruleIterator(const icalrecurrencetype& rule, const icaltimetype& dtstart);

} // namespace vantor::store
