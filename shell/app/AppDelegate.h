#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/DisposeBag.h"

namespace vantor {
class AutoLauncher;
class DateProvider;
class DayAndZoneWatcher;
class GlobalShortcuts;
class ScreenProvider;
class SettingsStore;
class WakeWatcher;
class WorkspaceServiceProviding;
class CalendarServiceProviding;
namespace store {
class EventStore;
}
namespace statusbar {
class StatusBar;
}
} // namespace vantor

namespace vantor::shell {

class MainViewController;
class PopoverPlacementFilter;
class PopoverWindowHints;
class WritesInFlight;

// Reads one environment variable; none when unset.
using EnvironmentVariable = std::function<std::optional<std::string>(const std::string& name)>;

// Whether the process runs for a preview: the variable "XCODE_RUNNING_FOR_PREVIEWS" is set,
// whatever its value, an empty one too.
bool isRunningForPreviews(const EnvironmentVariable& environment);

// The application's delegate: when launching has finished it makes the process's services
// in a fixed order and hands them to the one MainViewController, which it keeps until the
// process ends. Inside a test host or a preview it builds nothing. At quit it waits, for a
// bounded time, for the calendar writes still in flight. Main thread only.
class AppDelegate {
public:
    struct Options {
        // Where the delegate's one-line diagnostics go; standard error when unset.
        std::function<void(const std::string&)> console;
        EnvironmentVariable environment;
        // True in a unit-test host: nothing is built.
        bool runningTests = false;
        // How long quitting waits for writes in flight.
        std::chrono::milliseconds writeWait{3000};
    };

    explicit AppDelegate(Options options);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void applicationDidFinishLaunching();
    // Waits, at most `writeWait`, for the calendar writes in flight; when some are left
    // unfinished it says so and gives them up: the process is to end without waiting more.
    void applicationWillTerminate();
    // Whether quitting gave up writes still in flight.
    bool gaveUpWrites() const { return gaveUpWrites_; }

    MainViewController* viewController() const { return viewController_.get(); }
    const NotificationCenter& notificationCenter() const { return notificationCenter_; }

private:
    void say(const std::string& line) const;

    Options options_;
    NotificationCenter notificationCenter_;
    rx::DisposeBag calendarRechecks_; // ends before the centre goes
    std::shared_ptr<WritesInFlight> writes_;
    std::shared_ptr<SettingsStore> sharedSettingsStore_;
    rx::DisposeBag settingsChecks_; // ends before the store goes
    std::unique_ptr<DayAndZoneWatcher> dayWatcher_;
    std::unique_ptr<WakeWatcher> wakeWatcher_;
    std::unique_ptr<statusbar::StatusBar> statusBar_;
    std::unique_ptr<GlobalShortcuts> globalShortcuts_;
    std::unique_ptr<PopoverPlacementFilter> popoverPlacement_; // none where windows land where asked
    std::unique_ptr<PopoverWindowHints> popoverHints_;
    std::shared_ptr<ScreenProvider> screenProvider_;
    std::unique_ptr<MainViewController> viewController_;
    // After the controller, so that they go first: they close its popovers.
    bool gaveUpWrites_ = false;
};

} // namespace vantor::shell
