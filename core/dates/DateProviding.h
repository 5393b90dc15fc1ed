#pragma once

#include "core/dates/Calendar.h"
#include "core/values/TimePoint.h"

namespace vantor {

// The calendar every date computation uses and the current time, handed around as a service
// so that every view agrees on them. Safe to call from any thread.
class DateProviding {
public:
    virtual ~DateProviding() = default;

    virtual Calendar calendar() const = 0;
    virtual TimePoint now() const = 0;
};

} // namespace vantor
