#pragma once

#include <functional>
#include <optional>

#include "core/services/ScreenProviding.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

namespace vantor {

// The main screen, read at subscription and again 1 ms after a burst of screen changes
// has settled (on the main scheduler), shared with replay of the latest screen.
class ScreenProvider final : public ScreenProviding {
public:
    using ScreenReader = std::function<std::optional<Screen>()>;

    // screenChanges: a signal for every change of the screens; mainScreen: the main screen
    // now, none while there is none; mainScheduler: where the settled changes are read.
    ScreenProvider(rx::Observable<rx::Unit> screenChanges, ScreenReader mainScreen, rx::SchedulerPtr mainScheduler);

    rx::Observable<Screen> screenObservable() const override { return screenObservable_; }

    // The application's primary screen and its available geometry. Main thread only.
    static std::optional<Screen> primaryScreen();
    // A signal whenever the primary screen, the set of screens or a screen's available
    // geometry changes; nothing without a GUI application. Subscribe and dispose on the
    // main thread.
    static rx::Observable<rx::Unit> qtScreenChanges();

private:
    rx::Observable<Screen> screenObservable_;
};

} // namespace vantor
