#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "core/values/TimePoint.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"
#include "shell/app/StatusItemClickHandler.h"
#include "shell/keys/view/Key.h"

class QMenu;
class QWidget;

namespace vantor {
class CalendarPickerViewModel;
class CalendarScript;
class CalendarServiceProviding;
class CalendarViewModel;
class CommandRunning;
class DateProviding;
class EventListViewModel;
class GlobalShortcuts;
class LaunchAtLoginProviding;
class NextEventView;
class NextEventViewModel;
class NotificationCenter;
class ScreenProviding;
class SettingsStore;
class SettingsViewModel;
class StatusItemViewModel;
class WorkspaceServiceProviding;
namespace controls {
class Popover;
}
namespace settings {
class CalendarPickerViewController;
class SettingsViewController;
} // namespace settings
namespace statusbar {
class StatusBar;
}
namespace shell::popover {
class PopoverContentView;
}
} // namespace vantor

namespace vantor::shell {

class KeyHandler;
class NextItemsController;
class PopoverController;
struct MenuActions;

// What the desktop gives the controller besides the services: the status bar that makes
// its items, the global shortcuts, the program runner of the calendar command and the main
// thread's schedulers. All but the status bar may be left empty in tests.
struct ShellPlatform {
    statusbar::StatusBar* statusBar = nullptr;
    GlobalShortcuts* globalShortcuts = nullptr;
    std::shared_ptr<CommandRunning> commandRunner;
    rx::SchedulerPtr mainScheduler;      // runs inline when already on the main thread
    rx::SchedulerPtr mainAsyncScheduler; // always a later turn of the main loop
    // Ends the application; QCoreApplication::quit when unset.
    std::function<void()> quit;
    // The event list's timers (row progress, ends of events); wall-clock timers on the main
    // loop when unset.
    rx::SchedulerPtr wallTimeScheduler;
    // Makes the settings window's About tab; an empty tab stands there when unset.
    std::function<std::unique_ptr<QWidget>()> makeAboutTab;
};

// The composition root: its constructor makes the status items, every top-level view model
// and view and the subjects through which they talk, in one order, and hands each its parts;
// it wires what belongs to no single view (the selected day, the toolbar's applications, the
// menus and the keys), asks for calendar access and sends the first refresh. The popover's
// content is a PopoverContentView, shown by the PopoverController; the next items are the
// NextItemsController's. Main thread only.
class MainViewController final : public QObject {
public:
    MainViewController(std::shared_ptr<LaunchAtLoginProviding> autoLauncher,
                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                       std::shared_ptr<const DateProviding> dateProvider,
                       std::shared_ptr<const ScreenProviding> screenProvider,
                       std::shared_ptr<SettingsStore> settingsStore, const NotificationCenter& notificationCenter,
                       ShellPlatform platform);
    ~MainViewController() override;
    MainViewController(const MainViewController&) = delete;
    MainViewController& operator=(const MainViewController&) = delete;

    // Actions of the menus and keys.
    void openSettings();
    void showSearchInput();
    // Closes the shown popover, else opens one as a left click on the main item does.
    void toggleMainPopover();

    // For tests and the desktop bench.
    statusbar::StatusItem& mainStatusItem() const { return *mainStatusItem_; }
    statusbar::StatusItem& eventStatusItem() const { return *eventStatusItem_; }
    statusbar::StatusItem& reminderStatusItem() const { return *reminderStatusItem_; }
    // The main popover, while it exists.
    controls::Popover* popover() const;
    popover::PopoverContentView& popoverContent() const { return *content_; }
    const NextItemsController& nextItems() const { return *nextItems_; }
    QMenu& settingsMenu() const { return *settingsMenu_; }
    settings::SettingsViewController& settingsViewController() const { return *settingsViewController_; }
    settings::CalendarPickerViewController* calendarPicker() const { return calendarPicker_; }
    NextEventViewModel& nextEventViewModel() const { return *eventViewModel_; }
    rx::BehaviorSubject<bool>& isShowingDetails() { return isShowingDetails_; }

private:
    void setUpBindings();
    void setUpSettingsMenu();
    void setUpMainStatusItem();
    MenuActions menuActions();
    rx::Observable<TimePoint> makeDateSelection();
    void quit();

    std::unique_ptr<statusbar::StatusItem> mainStatusItem_;
    std::unique_ptr<statusbar::StatusItem> eventStatusItem_;
    std::unique_ptr<statusbar::StatusItem> reminderStatusItem_;

    // The popover's content: between two openings it has no parent.
    std::unique_ptr<popover::PopoverContentView> content_;

    std::unique_ptr<CalendarViewModel> calendarViewModel_;
    std::shared_ptr<SettingsViewModel> settingsViewModel_;
    std::unique_ptr<CalendarPickerViewModel> calendarPickerViewModel_;
    std::unique_ptr<StatusItemViewModel> statusItemViewModel_;
    std::shared_ptr<EventListViewModel> eventListViewModel_;
    std::unique_ptr<NextEventViewModel> eventViewModel_;
    std::unique_ptr<NextEventViewModel> reminderViewModel_;
    // The next items' views, after their models so they go first. The bar window holds them
    // while it lives; a panel never takes them.
    std::unique_ptr<NextEventView> eventView_;
    std::unique_ptr<NextEventView> reminderView_;
    // The settings window's controller, made once and presented again and again; after the
    // models it shows, so that it goes first.
    std::unique_ptr<settings::SettingsViewController> settingsViewController_;

    rx::DisposeBag disposeBag_;
    rx::PublishSubject<TimePoint> dateClick_;
    rx::PublishSubject<TimePoint> dateDoubleClick_;
    rx::PublishSubject<rx::Unit> refreshDate_;
    rx::PublishSubject<TimePoint> selectedDate_;
    rx::BehaviorSubject<bool> isShowingDetails_{false};
    rx::BehaviorSubject<std::string> searchInputText_{std::string()};
    rx::PublishSubject<Key::Arrow> arrowSubject_;
    rx::PublishSubject<rx::Unit> viewDidDisappear_;
    // The keys, after what they act on so that they go first.
    std::unique_ptr<KeyHandler> keyHandler_;

    std::shared_ptr<WorkspaceServiceProviding> workspace_;
    std::shared_ptr<const CalendarServiceProviding> calendarService_;
    std::shared_ptr<const DateProviding> dateProvider_;
    std::shared_ptr<const ScreenProviding> screenProvider_;
    const NotificationCenter& notificationCenter_;
    ShellPlatform platform_;
    std::shared_ptr<SettingsStore> settingsStore_;

    StatusItemClickHandler mainStatusItemClickHandler_;
    std::unique_ptr<CalendarScript> calendarScript_;
    std::unique_ptr<QMenu> settingsMenu_;
    std::unique_ptr<QMenu> mainItemMenu_;
    settings::CalendarPickerViewController* calendarPicker_ = nullptr; // owned by the settings menu
    std::unique_ptr<NextItemsController> nextItems_;
    // Last, so that it goes first: it takes the content back out of a popover still open.
    std::unique_ptr<PopoverController> popoverController_;
};

} // namespace vantor::shell
