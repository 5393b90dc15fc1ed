#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "controls/Popover.h"
#include "controls/ScreenInput.h"
#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/script/CalendarScript.h"
#include "core/services/CommandRunning.h"
#include "core/services/Screen.h"
#include "core/services/ScreenProviding.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "core/values/Text.h"
#include "core/values/TimePoint.h"
#include "events/model/EventListViewModel.h"
#include "events/view/EventListView.h"
#include "grid/model/CalendarViewModel.h"
#include "grid/view/CalendarView.h"
#include "platform/desktop/AutoLauncher.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"
#include "platform/settingsstore/SettingsStore.h"
#include "platform/statusbar/StatusBar.h"
#include "settings/model/CalendarPickerViewModel.h"
#include "settings/model/SettingsViewModel.h"
#include "settings/view/CalendarPickerViewController.h"
#include "settings/view/SettingsViewController.h"
#include "shell/app/OnePopoverPerClick.h"
#include "shell/app/StatusItemClickHandler.h"
#include "shell/keys/view/Key.h"
#include "shell/keys/view/Keyboard.h"
#include "shell/next/model/NextEventViewModel.h"
#include "shell/next/view/NextEventView.h"

namespace vantor {
class StatusItemViewModel;
}

class QLineEdit;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vantor {
class GlobalShortcuts;
}

namespace vantor::shell {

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

// The composition root and the popover's controller: it makes the status items, every
// top-level view model and view and the subjects through which they talk, wires what
// belongs to no single view, sets up the status items and the keys, asks for calendar
// access and sends the first refresh. The popover's content is its view, made on first use
// and shown by a new popover at every opening. Main thread only.
class MainViewController final : public QObject {
public:
    MainViewController(std::shared_ptr<AutoLauncher> autoLauncher, std::shared_ptr<WorkspaceServiceProviding> workspace,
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
    const StatusItemClickHandler& mainStatusItemClickHandler() const { return mainStatusItemClickHandler_; }
    controls::Popover* popover() const { return popover_.data(); }
    QWidget* view() const { return view_.get(); }
    QWidget* mainStackView() const { return mainStackView_; }
    controls::Label& titleLabel() const { return *titleLabel_; }
    QLineEdit& searchInput() const { return *searchInput_; }
    controls::ImageButton& pinButton() const { return *pinBtn_; }
    QMenu& settingsMenu() const { return *settingsMenu_; }
    QMenu& mainItemMenu() const { return *mainItemMenu_; }
    QWidget& calendarView() const;
    QScrollArea& eventListScrollView() const { return *eventListScrollView_; }
    EventListView& eventListView() const { return *eventListView_; }
    settings::SettingsViewController& settingsViewController() const { return *settingsViewController_; }
    settings::CalendarPickerViewController* calendarPicker() const { return calendarPicker_; }
    const StatusItemClickHandler& eventStatusItemClickHandler() const { return eventStatusItemClickHandler_; }
    const StatusItemClickHandler& reminderStatusItemClickHandler() const { return reminderStatusItemClickHandler_; }
    NextEventViewModel& nextEventViewModel() const { return *eventViewModel_; }
    NextEventViewModel& nextReminderViewModel() const { return *reminderViewModel_; }
    NextEventView& nextEventView() const { return *eventView_; }
    // The details popover of the next-event or next-reminder item, while it exists.
    controls::Popover* nextItemDetails(const statusbar::StatusItem& item) const;
    // The context menu of a next item, from its latest right click, while it exists.
    QMenu* nextItemMenu(const statusbar::StatusItem& item) const;
    rx::Observable<TimePoint> selectedDate() const { return selectedDate_; }
    rx::Observable<rx::Unit> refreshDate() const { return refreshDate_; }
    rx::Observer<Key::Arrow> arrowInput() const { return arrowSubject_.asObserver(); }
    rx::BehaviorSubject<bool>& isShowingDetails() { return isShowingDetails_; }
    rx::BehaviorSubject<std::string>& searchInputText() { return searchInputText_; }

private:
    void setUpBindings();
    void setUpSettingsMenu();
    void setUpPopover(controls::Popover& popover);
    void popoverWillShow();
    void popoverWillClose();
    void setUpMainStatusItem();
    void setUpNextItem(statusbar::StatusItem& item, StatusItemClickHandler& clickHandler, NextEventViewModel& viewModel,
                       NextEventView& view);
    void showEventDetails(statusbar::StatusItem& item, std::shared_ptr<EventDetailsViewModel> details);
    // Pops the shown item's menu up below the item.
    void showContextMenu(statusbar::StatusItem& item);
    std::shared_ptr<NextItemContextMenu> makeNextItemMenu(const EventModel& item) const;
    std::shared_ptr<EventDetailsViewModel> makeNextItemDetails(const EventModel& item,
                                                               rx::Observable<bool> isInProgress) const;
    void setUpKeyboard();
    rx::Observable<TimePoint> makeDateSelection();

    void loadView();
    void makeHeader(QVBoxLayout& stack);
    void makeToolbar(QVBoxLayout& stack);
    void makeEventListScrollView(QVBoxLayout& stack);
    void viewWillAppear();
    void viewDidAppear();
    void openPopover();
    void closePopover();
    void checkPointer(QPoint pointer);
    // Where the popover hangs: the main item, or the corner of the panel's screen while the
    // item's place is not known.
    QRect popoverAnchor() const;
    void quit();
    Keyboard::Disposition handleKey(const class QKeyEvent& event);
    bool isSearchFieldEditing() const;
    void setSearchInputHidden(bool hidden);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<statusbar::StatusItem> mainStatusItem_;
    std::unique_ptr<statusbar::StatusItem> eventStatusItem_;
    std::unique_ptr<statusbar::StatusItem> reminderStatusItem_;

    // The controller's view: the popover's content between two openings it has no parent.
    std::unique_ptr<QWidget> view_;
    QWidget* mainStackView_;
    QVBoxLayout* mainStackLayout_;
    grid::view::CalendarView* calendarView_ = nullptr;
    QScrollArea* eventListScrollView_ = nullptr;
    EventListView* eventListView_ = nullptr;
    controls::Label* titleLabel_;
    QLineEdit* searchInput_;
    controls::ImageButton* prevBtn_;
    controls::ImageButton* resetBtn_;
    controls::ImageButton* nextBtn_;
    controls::ImageButton* pinBtn_;
    controls::ImageButton* remindersBtn_;
    controls::ImageButton* calendarBtn_;
    controls::ImageButton* settingsBtn_;
    QWidget* header_ = nullptr;
    QWidget* searchHolder_ = nullptr;
    bool viewLoaded_ = false;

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
    std::unique_ptr<rx::DisposeBag> popoverDisposeBag_;
    rx::PublishSubject<TimePoint> dateClick_;
    rx::PublishSubject<TimePoint> dateDoubleClick_;
    rx::PublishSubject<rx::Unit> refreshDate_;
    rx::PublishSubject<TimePoint> selectedDate_;
    rx::BehaviorSubject<bool> isShowingDetails_{false};
    rx::BehaviorSubject<std::string> searchInputText_{std::string()};
    rx::PublishSubject<Key::Arrow> arrowSubject_;
    rx::PublishSubject<rx::Unit> viewDidDisappear_;
    Keyboard keyboard_;

    std::shared_ptr<WorkspaceServiceProviding> workspace_;
    std::shared_ptr<const CalendarServiceProviding> calendarService_;
    std::shared_ptr<const DateProviding> dateProvider_;
    std::shared_ptr<const ScreenProviding> screenProvider_;
    const NotificationCenter& notificationCenter_;
    ShellPlatform platform_;
    std::shared_ptr<SettingsStore> settingsStore_;
    SettingsStore& userDefaults_;

    std::unique_ptr<controls::ScreenInput> pointerMoves_; // while the popover is open
    // The press outside our windows that closed the popover last, until a click takes it.
    struct ClosingPress {
        QPoint point;
        std::chrono::steady_clock::time_point when;
    };
    std::optional<ClosingPress> closingPress_;
    StatusItemClickHandler mainStatusItemClickHandler_;
    StatusItemClickHandler eventStatusItemClickHandler_;
    StatusItemClickHandler reminderStatusItemClickHandler_;

    std::unique_ptr<CalendarScript> calendarScript_;
    std::unique_ptr<QMenu> settingsMenu_;
    std::unique_ptr<QMenu> mainItemMenu_;
    settings::CalendarPickerViewController* calendarPicker_ = nullptr; // owned by the settings menu
    // Per next item: its click gate, details popover and latest context menu.
    struct NextItemState {
        OnePopoverPerClick clicks;
        QPointer<controls::Popover> details;
        std::unique_ptr<QMenu> menu;
        std::shared_ptr<NextItemContextMenu> latestMenu;
        rx::DisposeBag waitBag;
    };
    NextItemState eventItemState_;
    NextItemState reminderItemState_;
    NextItemState& stateOf(const statusbar::StatusItem& item);
    const NextItemState& stateOf(const statusbar::StatusItem& item) const;
    OnePopoverPerClick mainPopoverClicks_;
    QPointer<controls::Popover> popover_;
    const QObject* popoverObject_ = nullptr; // the shown popover's address, never dereferenced
    std::optional<Screen> latestScreen_;
};

} // namespace vantor::shell
