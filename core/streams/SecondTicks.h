#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

namespace vantor {

// The tick of everything that shows the time to the second: one tick at subscription, then
// one at each whole second of the scheduler's clock (…:01.000, …:02.000). However many
// subscribe to the same returned stream, one timer drives them all, so countdowns and clocks
// that share it change together and the process wakes once a second for all of them; the
// timer stops when the last subscriber leaves. Each step is aimed afresh at the next whole
// second, so the ticks do not drift. A newcomer's first tick is the one at subscription.
rx::Observable<rx::Unit> wholeSecondTicks(rx::SchedulerPtr scheduler);

} // namespace vantor
