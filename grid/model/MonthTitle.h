#pragma once

#include <memory>
#include <string>

#include "core/dates/DateProviding.h"
#include "core/values/TimePoint.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace vantor::grid {

// The month title of the selected day ("March 2026"), its formatter made again on each
// locale trigger; passed on only when it changes, the latest replayed.
rx::Observable<std::string> monthTitle(const rx::Observable<rx::Unit>& localeTrigger,
                                       const rx::Observable<TimePoint>& selectedDate,
                                       std::shared_ptr<const DateProviding> dateProvider);

} // namespace vantor::grid
