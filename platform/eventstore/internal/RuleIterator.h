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
    // The periods the last `next` looked at, for a bound on the work of a rule.
    virtual int stepsOfLast() const { return 1; }
};

// The starts of `rule` from `dtstart`, both on the wall clock without a zone (an UNTIL
// already read on that clock). libical steps most rules; shapes that libical 3.0 steps wrongly
// or slowly are stepped here: a weekly rule with days and an interval or set positions (which
// libical puts in the wrong week or leaves unfiltered), and hourly, minutely and secondly rules
// (whose interval libical drops when hours are listed). Null when libical cannot step the rule. The rule's RSCALE text
// must outlive the iterator.
std::unique_ptr<RuleIterator> ruleIterator(const icalrecurrencetype& rule, const icaltimetype& dtstart);

} // namespace vantor::store
