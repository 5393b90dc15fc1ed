#include "core/services/ScreenProvider.h"

#include <chrono>
#include <memory>

#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Debounce.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {

ScreenProvider::ScreenProvider(rx::Observable<rx::Unit> screenChanges, ScreenReader mainScreen,
                               rx::SchedulerPtr mainScheduler) :
      screenObservable_(screenChanges | rx::debounce(std::chrono::milliseconds(1), std::move(mainScheduler)) |
                        rx::startWith(rx::unit) |
                        rx::compactMap([mainScreen = std::move(mainScreen)](rx::Unit) { return mainScreen(); }) |
                        rx::shareReplay()) {}

} // namespace vantor
