#include "shell/app/AppDelegate.h"

#include <QApplication>
#include <QDBusConnection>

#include <filesystem>
#include <system_error>
#include <utility>

#include "controls/PopoverBackground.h"
#include "core/calendar/CalendarServiceProvider.h"
#include "core/dates/DateProvider.h"
#include "core/dates/SystemCalendar.h"
#include "core/script/ApplicationLinkWorkspace.h"
#include "core/script/CalendarCommand.h"
#include "core/services/ScreenProvider.h"
#include "core/settings/StatusItemPositions.h"
#include "core/settings/UserDefaults.h"
#include "core/shortcuts/GlobalShortcuts.h"
#include "platform/desktop/AutoLauncher.h"
#include "platform/desktop/Compositing.h"
#include "platform/desktop/DayAndZoneWatcher.h"
#include "platform/desktop/ProcessCommandRunner.h"
#include "platform/desktop/QtScreens.h"
#include "platform/desktop/WakeWatcher.h"
#include "platform/desktop/WindowPlacing.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/XdgDirectories.h"
#include "platform/eventstore/CalendarRoot.h"
#include "platform/eventstore/EventStore.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/log/Log.h"
#include "platform/rx/qt/MainScheduler.h"
#include "platform/settingsstore/SettingsStore.h"
#include "platform/shortcuts/X11ShortcutGrabbing.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/statusbar/StatusBarPlan.h"
#include "platform/statusbar/TrayHost.h"
#include "platform/threads/FreedMemory.h"
#include "shell/app/AboutTab.h"
#include "shell/app/ApplicationIcon.h"
#include "shell/app/MainViewController.h"
#include "shell/app/PopoverPlacementFilter.h"
#include "shell/app/PopoverWindowHints.h"
#include "shell/app/WritesInFlight.h"

namespace vantor::shell {
namespace {

// Blocks from this size up are mapped apart: a month's items of a busy calendar stay below it.
constexpr std::size_t largeBlockBytes = std::size_t{4} << 20;

} // namespace

bool isRunningForPreviews(const EnvironmentVariable& environment) {
    return environment && environment("XCODE_RUNNING_FOR_PREVIEWS").has_value();
}

AppDelegate::AppDelegate(Options options) : options_(std::move(options)), writes_(std::make_shared<WritesInFlight>()) {
    if (!options_.environment) {
        options_.environment = store::processEnvironment;
    }
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::say(const std::string& line) const {
    if (options_.console) {
        options_.console(line);
    } else {
        log::warning(line);
    }
}

void AppDelegate::applicationDidFinishLaunching() {
    // 1.-2. Nothing in a test host or a preview.
    if (options_.runningTests || isRunningForPreviews(options_.environment)) {
        return;
    }
    // The calendars' first read frees blocks of several megabytes; later large blocks are
    // given back to the system when freed rather than kept for the process's lifetime.
    threads::returnLargeBlocksWhenFreed(largeBlockBytes);
    const XdgDirectories dirs = XdgDirectories::fromEnvironment();
    auto runner = std::make_shared<ProcessCommandRunner>();

    // 3. Launch at login.
    auto autoLauncher =
        std::make_shared<AutoLauncher>(AutoLauncher::defaultEntryPath(dirs), AutoLauncher::currentExecutable(),
                                       AutoLauncher::calendarFolderToKeep(options_.environment("VANTOR_CALENDAR_DIR")));
    // 8. The settings (made early: the workspace reads the application commands from them).
    sharedSettingsStore_ = std::make_shared<SettingsStore>(SettingsStore::defaultPath());
    // 4. The workspace: the Calendar and Reminders applications' links go to their commands.
    const UserDefaults settings(sharedSettingsStore_);
    auto workspace = std::make_shared<ApplicationLinkWorkspace>(
        std::make_shared<Workspace>(dirs, runner), [command = settings.calendarAppCommand] { return command.get(); },
        [command = settings.remindersAppCommand] { return command.get(); }, runner);
    // The commands are read only when used: they are looked at now and after each edit of the
    // file as well, so that a command that will be ignored is said at once.
    for (const auto& command : {settings.calendarAppCommand, settings.remindersAppCommand}) {
        command.observe().subscribe([](const std::vector<std::string>&) {}).disposedBy(settingsChecks_);
    }
    // 5. The calendar service over the calendar folder.
    const std::shared_ptr<const CurrentCalendar> currentCalendar = CurrentCalendar::system();
    // The calendar looks at the zone and locale again when they are reported changed, before
    // anyone told of the change (subscribed later, so served later) reads it.
    notificationCenter_.notifications(notifications::currentLocaleDidChange)
        .subscribe([currentCalendar](const Notification&) { currentCalendar->recheck(); })
        .disposedBy(calendarRechecks_);
    const std::filesystem::path root = store::calendarRoot(options_.environment);
    std::error_code error;
    const bool noFolder = !std::filesystem::is_directory(root, error);
    if (noFolder) {
        say("no calendar folder at " + root.string() +
            "; the calendar stays empty (set VANTOR_CALENDAR_DIR or sync calendars there with vdirsyncer)");
    }
    store::EventStore::Options storeOptions;
    storeOptions.currentTimeZone = [currentCalendar] { return currentCalendar->calendar().timeZone().identifier; };
    auto eventStore = std::make_shared<store::EventStore>(root, std::move(storeOptions));
    CalendarServiceProvider::Options serviceOptions;
    serviceOptions.currentCalendar = [currentCalendar] { return currentCalendar->calendar(); };
    if (noFolder) {
        // The line above says it all: the access answers and their reason would say it four
        // times more. The folder is read at the next start, so nothing else is reported.
        serviceOptions.console = [](const std::string&) {};
        serviceOptions.warning = [](const std::string&) {};
    }
    auto calendarService = std::make_shared<CountedCalendarService>(
        CalendarServiceProvider::make(std::move(eventStore), notificationCenter_, std::move(serviceOptions)), writes_);
    // 6. The dates, following the user's locale and zone.
    auto dateProvider = std::make_shared<DateProvider>(currentCalendar);
    // 7. The screens: the main screen is the one that holds the main item.
    screenProvider_ = std::make_shared<ScreenProvider>(
        qtscreens::screenChanges(),
        [this] {
            return qtscreens::keyScreen([this]() -> std::optional<QPoint> {
                if (viewController_ == nullptr) {
                    return std::nullopt;
                }
                const QRect rect = viewController_->mainStatusItem().screenRect();
                return rect.isValid() ? std::optional(rect.center()) : std::nullopt;
            });
        },
        rx::MainScheduler::instance());

    // The desktop's sources of the day change, the wake and the screens' changes.
    dayWatcher_ = std::make_unique<DayAndZoneWatcher>(notificationCenter_);
    wakeWatcher_ = std::make_unique<WakeWatcher>(notificationCenter_);
    if (!QDBusConnection::sessionBus().isConnected()) {
        say("no session bus; the items show in a bar window of their own and desktop notifications are off");
    }
    statusbar::StatusBarOptions barOptions;
    barOptions.position = [positions = StatusItemPositions(sharedSettingsStore_)](const QString& autosaveName) {
        return static_cast<int>(positions.position(autosaveName.toStdString()));
    };
    barOptions.choice = statusbar::statusBarChoice(settings.statusBar.get());
    if (QDBusConnection::sessionBus().isConnected()) {
        const statusbar::StatusBarPlan plan = statusbar::planStatusBar(barOptions.choice, statusbar::trayOnSessionBus(),
                                                                       statusbar::barWindowPlaceableHere());
        barOptions.choice = plan.backEnd;
        if (!plan.notice.empty()) {
            say(plan.notice);
        }
    }
    statusBar_ = statusbar::makeStatusBar(std::move(barOptions));
    globalShortcuts_ = std::make_unique<GlobalShortcuts>(sharedSettingsStore_, makeShortcutGrabbing(),
                                                         [this](const std::string& line) { say(line); });

    // Every window shows the application's icon; the popovers stay out of task bars.
    QApplication::setWindowIcon(applicationIcon());
    popoverHints_ = std::make_unique<PopoverWindowHints>();
    // The popovers hang where they place themselves, also where the window manager would
    // put them elsewhere.
    if (auto placing =
            desktop::makeWindowPlacing(options_.environment, [this](const std::string& line) { say(line); })) {
        popoverPlacement_ = std::make_unique<PopoverPlacementFilter>(std::move(placing));
    }

    // Popovers are see-through where a compositing manager shows their alpha.
    controls::setSeeThroughCheck(compositing::isCompositing);

    // 9.-10. The controller builds everything visible.
    ShellPlatform platform;
    platform.statusBar = statusBar_.get();
    platform.globalShortcuts = globalShortcuts_.get();
    platform.commandRunner = runner;
    platform.makeAboutTab = [store = sharedSettingsStore_, workspace]() -> std::unique_ptr<QWidget> {
        return makeAboutTab(*store, workspace);
    };
    viewController_ = std::make_unique<MainViewController>(
        std::move(autoLauncher), std::move(workspace), std::move(calendarService), std::move(dateProvider),
        screenProvider_, sharedSettingsStore_, notificationCenter_, std::move(platform));
    // 11. The standard editing keys are added to each window as it is made.
}

void AppDelegate::applicationWillTerminate() {
    if (writes_->count() == 0) {
        return;
    }
    if (!writes_->waitUntilIdle(options_.writeWait)) {
        gaveUpWrites_ = true;
        // What the given-up writes have begun goes now: no temporary file stays in a calendar folder.
        files::removeUnfinishedTemporaryFiles();
        say("quitting now with " + std::to_string(writes_->count()) + " calendar write(s) unfinished after " +
            std::to_string(options_.writeWait.count()) +
            " ms; the file of each keeps its earlier content unless the write has landed");
    }
}

} // namespace vantor::shell
