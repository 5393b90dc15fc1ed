#include "shell/app/MainViewController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <utility>
#include <vector>

#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/script/CalendarCommand.h"
#include "core/script/CalendarScript.h"
#include "core/selection/DateSelector.h"
#include "core/services/LaunchAtLoginProviding.h"
#include "core/services/Screen.h"
#include "core/services/ScreenProviding.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "core/settings/StatusItemPositions.h"
#include "core/shortcuts/GlobalShortcuts.h"
#include "core/streams/SecondTicks.h"
#include "core/streams/SubjectPair.h"
#include "core/streams/WallTimeScheduler.h"
#include "core/text/LocalizedTexts.h"
#include "events/model/EventListViewModel.h"
#include "grid/model/CalendarViewModel.h"
#include "platform/log/Log.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Debounce.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/operators/WithLatestFrom.h"
#include "platform/rx/qt/Bind.h"
#include "platform/rx/qt/ControlEvents.h"
#include "platform/rx/qt/MainAsyncScheduler.h"
#include "platform/rx/qt/MainScheduler.h"
#include "platform/rx/qt/TwoWayBinding.h"
#include "platform/settingsstore/SettingsStore.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/timers/TimerFdTimers.h"
#include "settings/model/CalendarPickerViewModel.h"
#include "settings/model/SettingsViewModel.h"
#include "settings/view/SettingsViewController.h"
#include "shell/app/ApplicationButtons.h"
#include "shell/app/KeyHandler.h"
#include "shell/app/MainItemPictures.h"
#include "shell/app/NextItemMenu.h"
#include "shell/app/NextItemsController.h"
#include "shell/app/PopoverController.h"
#include "shell/app/ShellMenus.h"
#include "shell/app/StandardKeyActions.h"
#include "shell/next/model/NextEventViewModel.h"
#include "shell/next/view/NextEventView.h"
#include "shell/popover/view/PopoverContentView.h"
#include "shell/status/model/StatusItemViewModel.h"

namespace vantor::shell {

MainViewController::MainViewController(std::shared_ptr<LaunchAtLoginProviding> autoLauncher,
                                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                       std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const ScreenProviding> screenProvider,
                                       std::shared_ptr<SettingsStore> settingsStore,
                                       const NotificationCenter& notificationCenter, ShellPlatform platform)
      // 1. Field values in declaration order (the popover's content first), then the given services.
      :
      content_(std::make_unique<popover::PopoverContentView>(
          screenProvider->screenObservable() |
          rx::map([](const Screen& screen) { return screen.visibleFrame.height(); }))),
      workspace_(std::move(workspace)), calendarService_(std::move(calendarService)),
      dateProvider_(std::move(dateProvider)), screenProvider_(std::move(screenProvider)),
      notificationCenter_(notificationCenter), platform_(std::move(platform)),
      settingsStore_(std::move(settingsStore)) {
    if (!platform_.mainScheduler) {
        platform_.mainScheduler = rx::MainScheduler::instance();
    }
    if (!platform_.mainAsyncScheduler) {
        platform_.mainAsyncScheduler = rx::MainAsyncScheduler::instance();
    }

    // 2. The status items: the main item is always shown; the next items show while they
    // have something to show.
    mainStatusItem_ = platform_.statusBar->makeItem(QStringLiteral("main_status_item"));
    mainStatusItem_->setVisible(true);
    eventStatusItem_ = platform_.statusBar->makeItem(QString::fromUtf8(autosaveName(NextEventType::event)));
    eventStatusItem_->setVisible(false);
    reminderStatusItem_ = platform_.statusBar->makeItem(QString::fromUtf8(autosaveName(NextEventType::reminder)));
    reminderStatusItem_->setVisible(false);

    // 3. The settings; they register their defaults.
    const std::weak_ptr<LaunchAtLoginProviding> launcher = autoLauncher;
    settingsViewModel_ = std::make_shared<SettingsViewModel>(std::move(autoLauncher), dateProvider_,
                                                             UserDefaults(settingsStore_), notificationCenter_);
    // 4. The choice of calendars.
    calendarPickerViewModel_ = std::make_unique<CalendarPickerViewModel>(calendarService_, UserDefaults(settingsStore_),
                                                                         platform_.mainScheduler);
    // 5. The next items' calendars: the enabled ones that are also chosen for the next items.
    const rx::Observable<std::vector<Text>> activeNextEventCalendars =
        rx::combineLatest(calendarPickerViewModel_->enabledCalendars(), calendarPickerViewModel_->nextEventCalendars(),
                          [](const std::vector<Text>& enabled, const std::vector<Text>& next) {
                              std::vector<Text> active;
                              for (const Text& identifier : enabled) {
                                  if (std::any_of(next.begin(), next.end(), [&identifier](const Text& chosen) {
                                          return sameBytes(chosen, identifier);
                                      })) {
                                      active.push_back(identifier);
                                  }
                              }
                              return active;
                          });
    // 6. The main item's model. Its clock and both next items' countdowns share one tick.
    const auto secondTicks = wholeSecondTicks(platform_.mainScheduler);
    statusItemViewModel_ = std::make_unique<StatusItemViewModel>(
        refreshDate_.asObservable(), activeNextEventCalendars, *settingsViewModel_, dateProvider_, screenProvider_,
        calendarService_, notificationCenter_, platform_.mainScheduler, secondTicks, giftSymbol);
    // 7. The settings window's controller with its three tabs.
    settings::SettingsWindowServices windowServices;
    windowServices.shortcuts = platform_.globalShortcuts;
    windowServices.autoLauncher = launcher;
    settingsViewController_ = std::make_unique<settings::SettingsViewController>(
        *settingsViewModel_, *calendarPickerViewModel_, notificationCenter_, std::move(windowServices));
    settingsViewController_->setObjectName(QStringLiteral("settingsWindow"));
    settingsViewController_->setWindowModality(Qt::ApplicationModal);
    if (platform_.makeAboutTab) {
        settingsViewController_->setAboutTab(platform_.makeAboutTab());
    }
    addStandardKeyActions(*settingsViewController_);

    // 8. The hovered day, from the grid to its model.
    auto [hoveredDate, hoveredDateObserver] = makeSubjectPair<std::optional<TimePoint>>();
    // 9. The grid's model.
    calendarViewModel_ =
        std::make_unique<CalendarViewModel>(searchInputText_.asObservable(), selectedDate_.asObservable(),
                                            hoveredDate.asObservable(), calendarPickerViewModel_->enabledCalendars(),
                                            calendarService_, dateProvider_, *settingsViewModel_, notificationCenter_);
    // 10. The grid, in the popover's content.
    content_->makeCalendarView(*calendarViewModel_, hoveredDateObserver, dateClick_.asObserver(),
                               dateDoubleClick_.asObserver());
    // 11. The focused day's items, once the pointer has rested for 50 ms.
    const auto focusedEvents = calendarViewModel_->focusedDateEventsObservable() |
                               rx::debounce(std::chrono::milliseconds(50), platform_.mainScheduler);
    // 12. The event list's model, its timers on the wall clock.
    rx::SchedulerPtr listTimers = platform_.wallTimeScheduler;
    if (!listTimers) {
        try {
            listTimers =
                std::make_shared<WallTimeScheduler>(std::make_shared<TimerFdTimers>(), platform_.mainScheduler);
        } catch (const std::exception& error) {
            log::warning(std::string("no wall-clock timers (") + error.what() +
                         "); the list's timers follow the main loop");
            listTimers = platform_.mainScheduler;
        }
    }
    // Its running rows move on the status items' whole-second tick: one wake-up a second for all.
    eventListViewModel_ =
        std::make_shared<EventListViewModel>(focusedEvents, isShowingDetails_, dateProvider_, calendarService_,
                                             workspace_, settingsViewModel_, std::move(listTimers), secondTicks);
    // 13. The event list, in the popover's content.
    content_->makeEventListView(eventListViewModel_);
    // 14.-15. The two next-item models, events then reminders, and their views. They move
    // with the calendar day; their item menus and details are not offered yet.
    const auto dayChanged = notificationCenter_.notifications(notifications::calendarDayChanged) |
                            rx::map([](const Notification&) { return rx::unit; });
    const NextItemMenuFactory menus = nextItemMenus(dateProvider_, calendarService_, workspace_);
    const NextItemDetailsFactory details = nextItemDetails(dateProvider_, calendarService_, workspace_,
                                                           settingsViewModel_, isShowingDetails_.asObserver());
    eventViewModel_ = std::make_unique<NextEventViewModel>(
        NextEventType::event, StatusItemPositions(settingsStore_), *settingsViewModel_, activeNextEventCalendars,
        dateProvider_, calendarService_, screenProvider_, dayChanged, secondTicks, menus, details);
    eventView_ = std::make_unique<NextEventView>(*eventViewModel_);
    reminderViewModel_ = std::make_unique<NextEventViewModel>(
        NextEventType::reminder, StatusItemPositions(settingsStore_), *settingsViewModel_, activeNextEventCalendars,
        dateProvider_, calendarService_, screenProvider_, dayChanged, secondTicks, menus, details);
    reminderView_ = std::make_unique<NextEventView>(*reminderViewModel_);

    // 16. The popover's and the next items' controllers, the bindings, the settings menu, the
    // items and the keys.
    popoverController_ = std::make_unique<PopoverController>(
        *content_, *mainStatusItem_, *settingsViewController_, *settingsViewModel_, screenProvider_,
        searchInputText_.asObserver(), viewDidDisappear_.asObserver());
    nextItems_ =
        std::make_unique<NextItemsController>(*settingsViewModel_, isShowingDetails_, platform_.mainAsyncScheduler);
    setUpBindings();
    setUpSettingsMenu();
    setUpMainStatusItem();
    nextItems_->setUpItem(*eventStatusItem_, *eventViewModel_, *eventView_);
    nextItems_->setUpItem(*reminderStatusItem_, *reminderViewModel_, *reminderView_);
    keyHandler_ = std::make_unique<KeyHandler>(isShowingDetails_, *settingsViewController_, *content_,
                                               arrowSubject_.asObserver(), searchInputText_.asObserver(),
                                               KeyActions{[this] { openSettings(); }, [this] { showSearchInput(); },
                                                          [this] { quit(); }, [this] { toggleMainPopover(); }});
    keyHandler_->install(platform_.globalShortcuts);

    // 17. Calendar access; the answers arrive later.
    calendarService_->requestAccess();
    // 18. The first refresh: today is selected and the main item gets its text.
    refreshDate_.onNext(rx::unit);
}

MainViewController::~MainViewController() {
    keyHandler_.reset(); // no key reaches the controller while it goes
    // The popover's controller goes first (it is the last member): it takes the content back
    // out of a popover that is still open and deletes that popover.
}

controls::Popover* MainViewController::popover() const { return popoverController_->popover(); }

void MainViewController::setUpBindings() {
    // 1. The date selection, a turn later, into selectedDate: the selector reads it too.
    makeDateSelection()
        .subscribe([selected = selectedDate_](const TimePoint& date) { selected.onNext(date); })
        .disposedBy(disposeBag_);
    // (observeOn is applied inside makeDateSelection's consumer chain below.)

    // 2. Back to today at a day change, at wake, and when the popover has closed unless the
    // selected day is to be kept.
    rx::merge(notificationCenter_.notifications(notifications::calendarDayChanged) |
                  rx::map([](const Notification&) { return rx::unit; }),
              notificationCenter_.notifications(notifications::workspaceDidWake) |
                  rx::map([](const Notification&) { return rx::unit; }),
              viewDidDisappear_.asObservable() |
                  rx::withLatestFrom(settingsViewModel_->preserveSelectedDate(),
                                     [](const rx::Unit&, bool preserve) { return preserve; }) |
                  rx::filter([](bool preserve) { return !preserve; }) | rx::map([](bool) { return rx::unit; }))
        .subscribe([refresh = refreshDate_](const rx::Unit&) { refresh.onNext(rx::unit); })
        .disposedBy(disposeBag_);

    // 3. A clicked day is the selected day.
    dateClick_.subscribe([selected = selectedDate_](const TimePoint& date) { selected.onNext(date); })
        .disposedBy(disposeBag_);

    // 4. The month title.
    rx::qt::bind(
        calendarViewModel_->title(), &content_->titleLabel(),
        [label = &content_->titleLabel()](const std::string& title) { label->setText(QString::fromStdString(title)); });

    // 5.-6. The reminders and the calendar applications.
    ApplicationButtonSources applications;
    applications.workspace = workspace_;
    applications.dateProvider = dateProvider_;
    const UserDefaults settings(settingsStore_);
    applications.calendarCommand = [command = settings.calendarAppCommand] { return command.get(); };
    applications.remindersCommand = [command = settings.remindersAppCommand] { return command.get(); };
    applications.remindersCommandSetting =
        "\"" + std::string(settings.remindersAppCommand.key()) + "\" in " + settingsStore_->path().string();
    applications.commandRunner = platform_.commandRunner;
    applications.dateDoubleClicks = dateDoubleClick_.asObservable();
    applications.selectedDate = selectedDate_.asObservable();
    calendarScript_ = bindApplicationButtons(*content_, std::move(applications), disposeBag_);

    // 7. The search text, both ways.
    rx::qt::bindText(content_->searchInput(), searchInputText_.asObservable(), searchInputText_.asObserver());
}

rx::Observable<TimePoint> MainViewController::makeDateSelection() {
    const auto arrow = [this](Key::Arrow direction) {
        return arrowSubject_.asObservable() | rx::filter([direction](Key::Arrow key) { return key == direction; }) |
               rx::map([](Key::Arrow) { return rx::unit; });
    };
    const DateSelector selector(
        dateProvider_,
        refreshDate_.asObservable() | rx::map([provider = dateProvider_](const rx::Unit&) { return provider->now(); }),
        selectedDate_.asObservable(), rx::qt::clicks(content_->resetButton()), arrow(Key::Arrow::left),
        arrow(Key::Arrow::right), arrow(Key::Arrow::up), arrow(Key::Arrow::down),
        rx::qt::clicks(content_->previousButton()), rx::qt::clicks(content_->nextButton()));
    // Each date is delivered in a later turn, never inside the call that made it: the
    // selector is one of selectedDate's readers.
    return selector.dateObservable() | rx::observeOn(platform_.mainAsyncScheduler);
}

void MainViewController::setUpSettingsMenu() {
    SettingsMenu made = makeSettingsMenu(*calendarPickerViewModel_, menuActions(), *this);
    settingsMenu_ = std::move(made.menu);
    calendarPicker_ = made.picker;
    controls::ImageButton& settingsButton = content_->settingsButton();
    rx::qt::clicks(settingsButton)
        .subscribe([this, &settingsButton](const rx::Unit&) {
            settingsMenu_->popup(settingsButton.mapToGlobal(QPoint(0, settingsButton.height())));
        })
        .disposedBy(disposeBag_);
}

void MainViewController::setUpMainStatusItem() {
    // 1. Left clicks open the popover, and close it while it is shown. A panel reports the
    // click after the button is released, when the press has closed the popover already:
    // that click has done its work.
    mainStatusItemClickHandler_.listenTo(*mainStatusItem_);
    mainStatusItemClickHandler_.leftClick
        .subscribe([popover = popoverController_.get()](const rx::Unit&) { popover->itemClicked(); })
        .disposedBy(disposeBag_);

    // 2. The right-click menu.
    mainItemMenu_ = makeMainItemMenu(menuActions(), *this);
    // A panel's tray shows the menu itself; the bar window reports the click below.
    mainStatusItem_->setMenu(mainItemMenu_.get());
    mainStatusItemClickHandler_.rightClick
        .subscribe([this](const rx::Unit&) {
            const QRect button = mainStatusItem_->screenRect();
            mainItemMenu_->popup(QPoint(button.left(), button.top() + button.height() + 5));
        })
        .disposedBy(disposeBag_);

    // 3. The main item's picture, in the form each place can show.
    bindMainItemPictures(*mainStatusItem_, *statusItemViewModel_, *settingsViewModel_, refreshDate_.asObservable(),
                         dateProvider_, *this);
}

MenuActions MainViewController::menuActions() {
    return MenuActions{[this] { openSettings(); }, [this] { showSearchInput(); }, [this] { quit(); }};
}

void MainViewController::toggleMainPopover() {
    if (popoverController_->isShown()) {
        popoverController_->close();
    } else {
        popoverController_->forgetClosingPress(); // a key is no click on the item
        mainStatusItemClickHandler_.leftClick.onNext(rx::unit);
    }
}

void MainViewController::openSettings() {
    // Modal to the application, as the settings window is presented from the popover; a
    // window already shown comes to the front.
    settingsViewController_->show();
    settingsViewController_->raise();
    settingsViewController_->activateWindow();
}

void MainViewController::showSearchInput() { content_->showSearchInput(); }

void MainViewController::quit() {
    if (platform_.quit) {
        platform_.quit();
    } else {
        QCoreApplication::quit();
    }
}

} // namespace vantor::shell
