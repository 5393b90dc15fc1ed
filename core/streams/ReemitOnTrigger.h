#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"

namespace vantor {

// Every value of the source, and its latest value again each time the trigger fires. The
// trigger counts as fired at subscription, so the first value passes at once; firings before
// the first value send nothing. Equal values are not filtered. Ends when both have ended,
// fails when either fails.
template <rx::ObservableLike Source, rx::ObservableLike Trigger>
auto reemitOnTrigger(const Source& source, const Trigger& trigger) {
    using T = rx::ValueOf<Source>;
    const auto startedTrigger = trigger.asObservable() | rx::startWith(rx::unit);
    return rx::combineLatest(source.asObservable(), startedTrigger, [](const T& value, rx::Unit) { return value; });
}

} // namespace vantor
