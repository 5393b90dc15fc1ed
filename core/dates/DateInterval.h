#pragma once

#include "core/values/TimePoint.h"

namespace vantor {

// A half-open span of time: from start up to, not including, end.
struct DateInterval {
    TimePoint start;
    TimePoint end;

    friend bool operator==(const DateInterval&, const DateInterval&) = default;
};

} // namespace vantor
