#pragma once

#include <memory>

#include "core/dates/DateProviding.h"
#include "core/model/TimeZone.h"
#include "core/values/TimePoint.h"
#include "platform/rx/Observable.h"

namespace vantor::grid {

// Now, found again on each selection and passed on when the day or the time zone changed
// since the last one passed on; `rememberedTimeZone` holds the zone of that one. The latest
// is replayed.
rx::Observable<TimePoint> gridToday(const rx::Observable<TimePoint>& selectedDate,
                                    std::shared_ptr<const DateProviding> dateProvider,
                                    std::shared_ptr<TimeZone> rememberedTimeZone);

} // namespace vantor::grid
