#pragma once

#include <functional>
#include <optional>

#include "core/services/ScreenProviding.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

namespace vantor {

// The main screen, read at subscription and again 1 ms after a burst of screen changes
// has settled (on the main scheduler), shared with replay of the latest screen. The desktop's
// reader and changes are in platform/desktop/QtScreens.h.
class ScreenProvider final : public ScreenProviding {
public:
    using ScreenReader = std::function<std::optional<Screen>()>;

    // screenChanges: a signal for every change of the screens; mainScreen: the main screen
    // now, none while there is none; mainScheduler: where the settled changes are read.
    ScreenProvider(rx::Observable<rx::Unit> screenChanges, ScreenReader mainScreen, rx::SchedulerPtr mainScheduler);

    rx::Observable<Screen> screenObservable() const override { return screenObservable_; }

private:
    rx::Observable<Screen> screenObservable_;
};

} // namespace vantor
