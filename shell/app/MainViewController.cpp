#include "shell/app/MainViewController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/Fonts.h"
#include "controls/PopoverPlacement.h"
#include "controls/ScreenInput.h"
#include "controls/Spacers.h"
#include "controls/SymbolImages.h"
#include "core/dates/DateFormatter.h"
#include "core/dates/MakeFormatter.h"
#include "core/icons/CountdownSquare.h"
#include "core/script/CalendarCommand.h"
#include "core/selection/DateSelector.h"
#include "core/services/Screen.h"
#include "core/shortcuts/GlobalShortcuts.h"
#include "core/streams/SecondTicks.h"
#include "core/streams/SubjectPair.h"
#include "core/streams/WallTimeScheduler.h"
#include "core/text/LocalizedTexts.h"
#include "events/view/EventDetailsView.h"
#include "events/view/contextmenu/ContextMenu.h"
#include "platform/log/Log.h"
#include "platform/rx/BackgroundScheduler.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Debounce.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/operators/TakeUntil.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/operators/WithLatestFrom.h"
#include "platform/rx/qt/Bind.h"
#include "platform/rx/qt/ControlEvents.h"
#include "platform/rx/qt/MainAsyncScheduler.h"
#include "platform/rx/qt/MainScheduler.h"
#include "platform/rx/qt/TwoWayBinding.h"
#include "platform/threads/FreedMemory.h"
#include "platform/timers/TimerFdTimers.h"
#include "shell/app/NextItemMenu.h"
#include "shell/app/StandardKeyActions.h"
#include "shell/keys/view/PopoverKeyHandling.h"
#include "shell/status/model/StatusItemSquares.h"
#include "shell/status/model/StatusItemViewModel.h"

namespace vantor::shell {

namespace {

constexpr int margin = 8;
constexpr int stackSpacing = 4;
constexpr double heightLimitFactor = 0.9;
constexpr int buttonSize = 22;
constexpr QSize smallSymbol(12, 12);
constexpr QSize largeSymbol(18, 18);
// A panel's report of a click that comes this soon after a press near the item closed the
// popover is that press's click.
constexpr std::chrono::milliseconds sameClickTime{1500};
constexpr int itemReach = 24;

// The name the General tab records the popover's global shortcut under.
const std::string showMainPopoverShortcut = "showMainPopover";

controls::ImageButton* makeButton(QWidget& parent) {
    auto* button = new controls::ImageButton(QImage(), Qt::PointingHandCursor, &parent); // owned by the view
    button->setFixedSize(buttonSize, buttonSize);
    return button;
}

// The symbol catalogue's gift, drawn as a square template image of the given side.
TemplateImage giftSymbol(double pointSize) {
    return TemplateImage{QSizeF(pointSize, pointSize), [pointSize](QPainter& painter) {
                             painter.drawImage(QRectF(0, 0, pointSize, pointSize), controls::SymbolImages::gift());
                         }};
}

// What the main item shows: the icon part and the label.
struct ItemIconAndLabel {
    QImage icon;
    std::string label;
};

// The icons side by side as one template (alpha-only) image at the screen's scale; none when
// there are no icons.
QImage iconImage(const std::vector<TemplateImage>& images, bool background) {
    if (images.empty()) {
        return {};
    }
    const double scale = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    return composeStatusItemImage(IconsAndText{images, std::string()}, background, 0)
        .render(scale)
        .convertToFormat(QImage::Format_Alpha8);
}

// A template image at the screen's scale, alpha only.
QImage templateImage(const TemplateImage& image) {
    const double scale = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    QImage rendered = image.render(scale).convertToFormat(QImage::Format_Alpha8);
    rendered.setDevicePixelRatio(scale);
    return rendered;
}

// A next item's square pictures: the short countdown on the calendar's colour.
QList<QImage> countdownSquares(const std::string& shortTime, const Color& color, bool inProgress) {
    const QColor shown = QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), 1.0f);
    QList<QImage> squares;
    for (const int side : traySquareSides) {
        squares.append(drawCountdownSquare(side, shown, inProgress, shortTime));
    }
    return squares;
}

// A scroll view as tall as its document is for the width it will have (the grid's: the
// stack is as wide as the grid) until the stack's height limit squeezes it; then the list
// scrolls. A change of the document's layout (a new list) asks the popover for a new size.
// The scroll bar shows only when the list does not fit at the full width: rows wrap, so a
// bar that narrows the list would make it taller and keep itself shown.
class EventListScrollView final : public QScrollArea {
public:
    EventListScrollView(std::function<int()> width, QWidget* parent) : QScrollArea(parent), width_(std::move(width)) {}

    QSize sizeHint() const override {
        const QWidget* document = widget();
        if (document == nullptr || document->isHidden()) {
            return {0, 0};
        }
        const int width = width_();
        return {width, documentHeight(width) + 2 * frameWidth()};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ShowToParent ||
                                    event->type() == QEvent::HideToParent)) {
            updateGeometry();
            fitScrollBar(size());
        }
        return QScrollArea::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override {
        fitScrollBar(event->size());
        QScrollArea::resizeEvent(event);
    }

private:
    int documentHeight(int width) const {
        const QWidget* document = widget();
        const int height =
            document->hasHeightForWidth() ? document->heightForWidth(width) : document->sizeHint().height();
        return std::max(height, 0);
    }

    void fitScrollBar(QSize size) {
        if (widget() == nullptr) {
            return;
        }
        const int inner = 2 * frameWidth();
        const bool fits = documentHeight(size.width() - inner) <= size.height() - inner;
        setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    }

    std::function<int()> width_;
};

} // namespace

MainViewController::MainViewController(std::shared_ptr<AutoLauncher> autoLauncher,
                                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                       std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const ScreenProviding> screenProvider,
                                       std::shared_ptr<SettingsStore> settingsStore,
                                       const NotificationCenter& notificationCenter, ShellPlatform platform)
      // 1. Field values in declaration order, then the given services.
      :
      view_(std::make_unique<QWidget>()),
      mainStackView_(new QWidget(view_.get())), mainStackLayout_(new QVBoxLayout(mainStackView_)),
      titleLabel_(new controls::Label(view_.get())), searchInput_(new QLineEdit(view_.get())),
      prevBtn_(makeButton(*view_)), resetBtn_(makeButton(*view_)), nextBtn_(makeButton(*view_)),
      pinBtn_(makeButton(*view_)), remindersBtn_(makeButton(*view_)), calendarBtn_(makeButton(*view_)),
      settingsBtn_(makeButton(*view_)), popoverDisposeBag_(std::make_unique<rx::DisposeBag>()),
      workspace_(std::move(workspace)), calendarService_(std::move(calendarService)),
      dateProvider_(std::move(dateProvider)), screenProvider_(std::move(screenProvider)),
      notificationCenter_(notificationCenter), platform_(std::move(platform)), settingsStore_(std::move(settingsStore)),
      userDefaults_(*settingsStore_) {
    if (!platform_.mainScheduler) {
        platform_.mainScheduler = rx::MainScheduler::instance();
    }
    if (!platform_.mainAsyncScheduler) {
        platform_.mainAsyncScheduler = rx::MainAsyncScheduler::instance();
    }
    view_->setObjectName(QStringLiteral("mainView"));

    // 2. The status items: the main item is always shown; the next items show while they
    // have something to show.
    mainStatusItem_ = platform_.statusBar->makeItem(QStringLiteral("main_status_item"));
    mainStatusItem_->setVisible(true);
    eventStatusItem_ = platform_.statusBar->makeItem(QString::fromUtf8(autosaveName(NextEventType::event)));
    eventStatusItem_->setVisible(false);
    reminderStatusItem_ = platform_.statusBar->makeItem(QString::fromUtf8(autosaveName(NextEventType::reminder)));
    reminderStatusItem_->setVisible(false);

    // 3. The settings; they register their defaults.
    const std::weak_ptr<AutoLauncher> launcher = autoLauncher;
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
                                  if (std::find(next.begin(), next.end(), identifier) != next.end()) {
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
    // 10. The grid.
    calendarView_ = new grid::view::CalendarView(*calendarViewModel_, hoveredDateObserver, dateClick_.asObserver(),
                                                 dateDoubleClick_.asObserver(), view_.get()); // owned by the view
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
            log::warning(std::string("vantor-calendar: no wall-clock timers (") + error.what() +
                         "); the list's timers follow the main loop");
            listTimers = platform_.mainScheduler;
        }
    }
    // Its running rows move on the status items' whole-second tick: one wake-up a second for all.
    eventListViewModel_ =
        std::make_shared<EventListViewModel>(focusedEvents, isShowingDetails_, dateProvider_, calendarService_,
                                             workspace_, settingsViewModel_, std::move(listTimers), secondTicks);
    // 13. The event list.
    eventListView_ = new EventListView(eventListViewModel_, view_.get()); // owned by the view
    eventListView_->setObjectName(QStringLiteral("eventList"));
    // 14.-15. The two next-item models, events then reminders, and their views. They move
    // with the calendar day; their item menus and details are not offered yet.
    const auto dayChanged = notificationCenter_.notifications(notifications::calendarDayChanged) |
                            rx::map([](const Notification&) { return rx::unit; });
    const NextItemMenuFactory menus = [this](const EventModel& item) { return makeNextItemMenu(item); };
    const NextItemDetailsFactory details = [this](const EventModel& item, rx::Observable<bool> isInProgress) {
        return makeNextItemDetails(item, std::move(isInProgress));
    };
    eventViewModel_ = std::make_unique<NextEventViewModel>(
        NextEventType::event, StatusItemPositions(settingsStore_), *settingsViewModel_, activeNextEventCalendars,
        dateProvider_, calendarService_, screenProvider_, dayChanged, secondTicks, menus, details);
    eventView_ = std::make_unique<NextEventView>(*eventViewModel_);
    reminderViewModel_ = std::make_unique<NextEventViewModel>(
        NextEventType::reminder, StatusItemPositions(settingsStore_), *settingsViewModel_, activeNextEventCalendars,
        dateProvider_, calendarService_, screenProvider_, dayChanged, secondTicks, menus, details);
    reminderView_ = std::make_unique<NextEventView>(*reminderViewModel_);

    // 16. The bindings, the settings menu, the items and the keys.
    setUpBindings();
    setUpSettingsMenu();
    setUpMainStatusItem();
    setUpNextItem(*eventStatusItem_, eventStatusItemClickHandler_, *eventViewModel_, *eventView_);
    setUpNextItem(*reminderStatusItem_, reminderStatusItemClickHandler_, *reminderViewModel_, *reminderView_);
    setUpKeyboard();

    // 17. Calendar access; the answers arrive later.
    calendarService_->requestAccess();
    // 18. The first refresh: today is selected and the main item gets its text.
    refreshDate_.onNext(rx::unit);
}

MainViewController::~MainViewController() {
    keyboard_.removeEventMonitor();
    if (popover_) {
        popover_->removeEventFilter(this);
        view_->setParent(nullptr);
        delete popover_.data();
    }
}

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
    rx::qt::bind(calendarViewModel_->title(), titleLabel_,
                 [label = titleLabel_](const std::string& title) { label->setText(QString::fromStdString(title)); });

    // 5. The reminders application.
    rx::qt::clicks(*remindersBtn_)
        .subscribe([workspace = workspace_](const rx::Unit&) {
            const std::optional<Url> reminders = Url::parse("x-apple-reminderkit://");
            if (!reminders) {
                return;
            }
            if (const std::optional<Url> application = workspace->urlForApplication(*reminders)) {
                workspace->open(*application);
            }
        })
        .disposedBy(disposeBag_);

    // 6. The calendar application: a double-clicked day in day view, the selected day in
    // month view.
    if (platform_.commandRunner) {
        DateFormatter formatter = makeFormatter<DateFormatter>(dateProvider_->calendar());
        formatter.setDateStyle(FormatStyle::full);
        calendarScript_ = std::make_unique<CalendarScript>(
            workspace_, std::move(formatter),
            [&store = userDefaults_] {
                return store.textList(calendarAppCommandKey).value_or(std::vector<std::string>{});
            },
            platform_.commandRunner);
        dateDoubleClick_
            .subscribe(
                [script = calendarScript_.get()](const TimePoint& date) { script->open(date, CalendarViewMode::day); })
            .disposedBy(disposeBag_);
        (rx::qt::clicks(*calendarBtn_) |
         rx::withLatestFrom(selectedDate_.asObservable(), [](const rx::Unit&, const TimePoint& date) { return date; }))
            .subscribe([script = calendarScript_.get()](const TimePoint& date) {
                script->open(date, CalendarViewMode::month);
            })
            .disposedBy(disposeBag_);
    }

    // 7. The search text, both ways.
    rx::qt::bindText(*searchInput_, searchInputText_.asObservable(), searchInputText_.asObserver());
}

rx::Observable<TimePoint> MainViewController::makeDateSelection() {
    const auto arrow = [this](Key::Arrow direction) {
        return arrowSubject_.asObservable() | rx::filter([direction](Key::Arrow key) { return key == direction; }) |
               rx::map([](Key::Arrow) { return rx::unit; });
    };
    const DateSelector selector(
        dateProvider_,
        refreshDate_.asObservable() | rx::map([provider = dateProvider_](const rx::Unit&) { return provider->now(); }),
        selectedDate_.asObservable(), rx::qt::clicks(*resetBtn_), arrow(Key::Arrow::left), arrow(Key::Arrow::right),
        arrow(Key::Arrow::up), arrow(Key::Arrow::down), rx::qt::clicks(*prevBtn_), rx::qt::clicks(*nextBtn_));
    // Each date is delivered in a later turn, never inside the call that made it: the
    // selector is one of selectedDate's readers.
    return selector.dateObservable() | rx::observeOn(platform_.mainAsyncScheduler);
}

void MainViewController::setUpSettingsMenu() {
    settingsMenu_ = std::make_unique<QMenu>();
    QAction* preferences = settingsMenu_->addAction(QString::fromStdString(texts::settingsTitle()));
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(preferences, &QAction::triggered, this, &MainViewController::openSettings);
    settingsMenu_->addSeparator();
    // The calendar picker, in its popover configuration, is the submenu's one item.
    QMenu* calendars = settingsMenu_->addMenu(QString::fromStdString(texts::settingsTabCalendars()));
    auto* pickerItem = new QWidgetAction(calendars); // owned by the submenu
    calendarPicker_ = new settings::CalendarPickerViewController(*calendarPickerViewModel_,
                                                                 settings::CalendarPickerConfiguration::picker);
    pickerItem->setDefaultWidget(calendarPicker_); // the item owns the picker
    calendars->addAction(pickerItem);
    QAction* search = settingsMenu_->addAction(QString::fromStdString(texts::search()));
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(search, &QAction::triggered, this, &MainViewController::showSearchInput);
    settingsMenu_->addSeparator();
    QAction* quitAction = settingsMenu_->addAction(QString::fromStdString(texts::quit()));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitAction, &QAction::triggered, this, &MainViewController::quit);

    rx::qt::clicks(*settingsBtn_)
        .subscribe([this](const rx::Unit&) {
            settingsMenu_->popup(settingsBtn_->mapToGlobal(QPoint(0, settingsBtn_->height())));
        })
        .disposedBy(disposeBag_);
}

void MainViewController::setUpMainStatusItem() {
    // 1. Left clicks open the popover, and close it while it is shown. A panel reports the
    // click after the button is released, when the press has closed the popover already:
    // that click has done its work.
    mainStatusItemClickHandler_.listenTo(*mainStatusItem_);
    mainStatusItemClickHandler_.leftClick
        .subscribe([this](const rx::Unit&) {
            if (popover_ && popover_->isVisible()) {
                closePopover();
                return;
            }
            const std::optional<ClosingPress> press = std::exchange(closingPress_, std::nullopt);
            const bool sameClick =
                press && std::chrono::steady_clock::now() - press->when < sameClickTime &&
                popoverAnchor().adjusted(-itemReach, -itemReach, itemReach, itemReach).contains(press->point);
            if (!sameClick) {
                openPopover();
            }
        })
        .disposedBy(disposeBag_);

    // 2. The right-click menu.
    mainItemMenu_ = std::make_unique<QMenu>();
    QAction* preferences = mainItemMenu_->addAction(QString::fromStdString(texts::settingsTitle()));
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(preferences, &QAction::triggered, this, &MainViewController::openSettings);
    mainItemMenu_->addSeparator();
    QAction* quitAction = mainItemMenu_->addAction(QString::fromStdString(texts::quit()));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitAction, &QAction::triggered, this, &MainViewController::quit);
    // A panel's tray shows the menu itself; the bar window reports the click below.
    mainStatusItem_->setMenu(mainItemMenu_.get());
    mainStatusItemClickHandler_.rightClick
        .subscribe([this](const rx::Unit&) {
            const QRect button = mainStatusItem_->screenRect();
            mainItemMenu_->popup(QPoint(button.left(), button.top() + button.height() + 5));
        })
        .disposedBy(disposeBag_);

    // 3. The main item's picture, in the form each place can show: the bar window shows the
    // model's one image whole; a tray that shows labels shows the model's icons (knocked out
    // of the background when it is on) beside the date text; a tray that squares icons shows
    // today's date drawn square, with the gift on a birthday.
    rx::qt::bind(statusItemViewModel_->image(), this,
                 [this](const TemplateImage& image) { mainStatusItem_->setWideImage(templateImage(image)); });
    const auto iconAndLabel =
        rx::combineLatest(statusItemViewModel_->iconsAndText(), settingsViewModel_->showStatusItemBackground(),
                          [](const IconsAndText& iconsAndText, bool background) {
                              return ItemIconAndLabel{iconImage(iconsAndText.images, background), iconsAndText.text};
                          });
    rx::qt::bind(iconAndLabel, this, [this](const ItemIconAndLabel& shown) {
        mainStatusItem_->setImage(shown.icon);
        mainStatusItem_->setText(QString::fromStdString(shown.label));
    });
    const auto frame =
        rx::combineLatest(settingsViewModel_->showStatusItemIcon(), settingsViewModel_->statusItemIconStyle(),
                          settingsViewModel_->showStatusItemBackground(), dateSquareFrame);
    // Drawn anew on every refresh, so a new day shows.
    const auto squares = rx::combineLatest(
        frame, statusItemViewModel_->iconsAndText(), refreshDate_.asObservable() | rx::startWith(rx::unit),
        [dateProvider = dateProvider_](DateSquareFrame squareFrame, const IconsAndText& iconsAndText, rx::Unit) {
            return dateSquares(squareFrame, iconsAndText.birthday, *dateProvider, controls::SymbolImages::gift());
        });
    rx::qt::bind(squares, this, [this](const QList<QImage>& pictures) { mainStatusItem_->setIconSquares(pictures); });
}

void MainViewController::setUpNextItem(statusbar::StatusItem& item, StatusItemClickHandler& clickHandler,
                                       NextEventViewModel& viewModel, NextEventView& view) {
    clickHandler.listenTo(item);

    // 1. The view where the bar holds widgets; a tray shows the title and countdown as the
    // item's label and tool tip, and the short countdown on the calendar's colour as its icon.
    item.setCustomView(&view);
    const auto label =
        rx::combineLatest(viewModel.title(), viewModel.time(), [](const std::string& title, const std::string& time) {
            return time.empty() ? title : title + "  " + time;
        });
    rx::qt::bind(label, this, [&item](const std::string& text) { item.setText(QString::fromStdString(text)); });
    const auto squares =
        rx::combineLatest(viewModel.shortTime(), viewModel.barColor(), viewModel.isInProgress(), countdownSquares);
    rx::qt::bind(squares, this, [&item](const QList<QImage>& pictures) { item.setIconSquares(pictures); });

    // 2. The item is as long as its view, in a later turn than the width that caused it.
    rx::qt::bind(view.widthObservable() | rx::observeOn(platform_.mainAsyncScheduler), this,
                 [&item](double width) { item.setLength(static_cast<int>(std::lround(width))); });

    // 3. Shown while enabled and there is an item; the position is copied aside before the
    // item hides and written back before it shows. A later turn, too.
    const auto visible = rx::combineLatest(settingsViewModel_->showEventStatusItem(), viewModel.hasEvent(),
                                           [](bool enabled, bool hasEvent) { return enabled && hasEvent; }) |
                         rx::distinctUntilChanged() | rx::observeOn(platform_.mainAsyncScheduler);
    rx::qt::bind(visible, this, [&item, &viewModel](bool shown) {
        if (shown) {
            viewModel.restorePosition();
            item.setVisible(true);
        } else if (item.isVisible()) {
            viewModel.savePosition();
            item.setVisible(false);
        }
    });

    // 4. A left click opens the item's details once no other details popover is shown; one
    // popover per click.
    clickHandler.leftClick
        .subscribe([this, &item, &viewModel](const rx::Unit&) {
            NextItemState& state = stateOf(item);
            if (!state.clicks.tryAccept()) {
                return;
            }
            state.waitBag = rx::DisposeBag();
            (isShowingDetails_.asObservable() | rx::filter([](bool showing) { return !showing; }) | rx::take(1))
                .subscribe([this, &item, &viewModel](bool) {
                    std::shared_ptr<EventDetailsViewModel> details = viewModel.makeDetailsViewModel();
                    if (!details) {
                        stateOf(item).clicks.cancel();
                        return;
                    }
                    showEventDetails(item, std::move(details));
                })
                .disposedBy(state.waitBag);
        })
        .disposedBy(disposeBag_);

    // 5. A right click pops up the latest menu of the shown item; nothing while there is none.
    // The menu is made for each shown item, so that a tray that draws menus itself has it.
    rx::qt::bind(viewModel.contextMenuViewModel(), this,
                 [this, &item](const std::shared_ptr<NextItemContextMenu>& menu) {
                     NextItemState& state = stateOf(item);
                     state.latestMenu = menu;
                     std::unique_ptr<QMenu> previous = std::move(state.menu);
                     if (const auto* itemMenu = dynamic_cast<const NextItemMenu*>(menu.get())) {
                         state.menu = makeContextMenu(itemMenu->viewModel());
                         state.menu->setObjectName(QStringLiteral("nextItemMenu"));
                     }
                     item.setMenu(state.menu.get());
                     // The old menu may be the one whose entry is being chosen right now.
                     if (previous) previous.release()->deleteLater();
                 });
    clickHandler.rightClick
        .subscribe([this, &item](const rx::Unit&) {
            if (stateOf(item).menu) {
                showContextMenu(item);
            }
        })
        .disposedBy(disposeBag_);
}

MainViewController::NextItemState& MainViewController::stateOf(const statusbar::StatusItem& item) {
    return &item == eventStatusItem_.get() ? eventItemState_ : reminderItemState_;
}

const MainViewController::NextItemState& MainViewController::stateOf(const statusbar::StatusItem& item) const {
    return &item == eventStatusItem_.get() ? eventItemState_ : reminderItemState_;
}

QWidget& MainViewController::calendarView() const { return *calendarView_; }

controls::Popover* MainViewController::nextItemDetails(const statusbar::StatusItem& item) const {
    return stateOf(item).details.data();
}

QMenu* MainViewController::nextItemMenu(const statusbar::StatusItem& item) const { return stateOf(item).menu.get(); }

void MainViewController::showEventDetails(statusbar::StatusItem& item, std::shared_ptr<EventDetailsViewModel> details) {
    NextItemState& state = stateOf(item);
    QPointer<controls::Popover> popover = controls::Popover::create(
        std::make_unique<eventviews::EventDetailsView>(std::move(details)), controls::PopoverBehavior::transient);
    popover->setObjectName(QStringLiteral("nextItemDetails"));
    addStandardKeyActions(*popover);
    state.details = popover;
    // The click counts until this popover is gone.
    state.clicks.opened(popover.data());
    popover->showBelow(item.screenRect());
}

void MainViewController::showContextMenu(statusbar::StatusItem& item) {
    const QRect button = item.screenRect();
    stateOf(item).menu->popup(QPoint(button.left(), button.top() + button.height() + 5));
}

std::shared_ptr<NextItemContextMenu> MainViewController::makeNextItemMenu(const EventModel& item) const {
    return NextItemMenu::make(item, dateProvider_, calendarService_, workspace_);
}

std::shared_ptr<EventDetailsViewModel>
MainViewController::makeNextItemDetails(const EventModel& item, rx::Observable<bool> isInProgress) const {
    return std::make_shared<EventDetailsViewModel>(item, dateProvider_, calendarService_, workspace_,
                                                   settingsViewModel_, isShowingDetails_.asObserver(),
                                                   std::move(isInProgress));
}

void MainViewController::setUpKeyboard() {
    keyboard_.removeEventMonitor();
    keyboard_.handler = [guard = QPointer<MainViewController>(this)](const QKeyEvent& event) {
        if (!guard) {
            return Keyboard::Disposition::passOn;
        }
        return guard->handleKey(event);
    };
    keyboard_.installEventMonitor();
    if (platform_.globalShortcuts != nullptr) {
        platform_.globalShortcuts->onKeyUp(showMainPopoverShortcut, [guard = QPointer<MainViewController>(this)] {
            if (guard) {
                guard->toggleMainPopover();
            }
        });
    }
}

bool MainViewController::isSearchFieldEditing() const { return searchInput_->isVisible() && searchInput_->hasFocus(); }

Keyboard::Disposition MainViewController::handleKey(const QKeyEvent& event) {
    PopoverKeyState state;
    state.isShowingDetails = isShowingDetails_.value();
    state.settingsWindowShown = settingsViewController_->isVisible();
    state.searchFieldEditing = isSearchFieldEditing();
    const PopoverKeyDecision decision =
        decidePopoverKey(state, keyFromEvent(event.key(), event.modifiers(), event.text()));
    switch (decision.action) {
    case PopoverKeyAction::none:
        break;
    case PopoverKeyAction::dismissSettingsWindow:
        settingsViewController_->close();
        break;
    case PopoverKeyAction::moveSelection:
        arrowSubject_.onNext(decision.arrow);
        break;
    case PopoverKeyAction::quit:
        quit();
        break;
    case PopoverKeyAction::showSearchField:
        showSearchInput();
        break;
    case PopoverKeyAction::openSettingsWindow:
        openSettings();
        break;
    case PopoverKeyAction::endSearch:
        searchInputText_.onNext(std::string());
        setSearchInputHidden(true);
        break;
    }
    return decision.passOn ? Keyboard::Disposition::passOn : Keyboard::Disposition::consume;
}

void MainViewController::loadView() {
    if (viewLoaded_) {
        return;
    }
    viewLoaded_ = true;
    mainStackLayout_->setContentsMargins(0, 0, 0, 0);
    mainStackLayout_->setSpacing(stackSpacing);
    // The header, the search field and the grid: the search field keeps 4 points from its
    // neighbours while shown; hidden, it takes no room and the grid follows the header at once.
    auto* top = new QWidget(mainStackView_); // owned by the stack
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    makeHeader(*topLayout);
    searchHolder_ = new QWidget(top); // owned by the stack
    auto* searchLayout = new QVBoxLayout(searchHolder_);
    searchLayout->setContentsMargins(0, stackSpacing, 0, stackSpacing);
    searchLayout->addWidget(searchInput_);
    topLayout->addWidget(searchHolder_);
    topLayout->addWidget(calendarView_);
    mainStackLayout_->addWidget(top);
    setSearchInputHidden(true);
    makeToolbar(*mainStackLayout_);
    makeEventListScrollView(*mainStackLayout_);

    auto* outer = new QVBoxLayout(view_.get()); // owned by the view
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(0);
    outer->addWidget(mainStackView_);

    // The stack is at most 0.9 of the main screen's visible height.
    rx::qt::bind(screenProvider_->screenObservable(), mainStackView_, [this](const Screen& screen) {
        latestScreen_ = screen;
        mainStackView_->setMaximumHeight(static_cast<int>(heightLimitFactor * screen.visibleFrame.height()));
    });
}

void MainViewController::makeHeader(QVBoxLayout& stack) {
    QFont font = controls::fontOfSize(titleLabel_->font(), 14);
    font.setWeight(QFont::Medium);
    titleLabel_->setFont(font);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    prevBtn_->setImage(controls::SymbolImages::chevronBackward());
    resetBtn_->setImage(controls::SymbolImages::circle());
    resetBtn_->setImageSize(smallSymbol);
    nextBtn_->setImage(controls::SymbolImages::chevronForward());
    prevBtn_->setObjectName(QStringLiteral("previousMonthButton"));
    nextBtn_->setObjectName(QStringLiteral("nextMonthButton"));

    header_ = new QWidget(mainStackView_); // owned by the stack
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(controls::makeFixedWidthSpacer(5).release());
    row->addWidget(titleLabel_);
    row->addWidget(controls::makeFlexibleSpacer().release(), 1);
    row->addWidget(prevBtn_);
    row->addWidget(resetBtn_);
    row->addWidget(nextBtn_);
    stack.addWidget(header_);
}

void MainViewController::makeToolbar(QVBoxLayout& stack) {
    pinBtn_->setCheckable(true);
    pinBtn_->setImage(controls::SymbolImages::pin());
    pinBtn_->setAlternateImage(controls::SymbolImages::pinFill());
    remindersBtn_->setImage(controls::SymbolImages::listBullet());
    calendarBtn_->setImage(controls::SymbolImages::calendar());
    settingsBtn_->setImage(controls::SymbolImages::ellipsisCircle());
    for (controls::ImageButton* button : {pinBtn_, remindersBtn_, calendarBtn_, settingsBtn_}) {
        button->setImageSize(largeSymbol);
    }
    pinBtn_->setObjectName(QStringLiteral("pinButton"));
    settingsBtn_->setObjectName(QStringLiteral("settingsButton"));

    auto* toolbar = new QWidget(mainStackView_); // owned by the stack
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pinBtn_);
    row->addWidget(controls::makeFlexibleSpacer().release(), 1);
    row->addWidget(remindersBtn_);
    row->addWidget(calendarBtn_);
    row->addWidget(settingsBtn_);
    stack.addWidget(toolbar);
}

void MainViewController::makeEventListScrollView(QVBoxLayout& stack) {
    auto* scroll = new EventListScrollView([this] { return calendarView_->sizeHint().width(); },
                                           mainStackView_); // owned by the stack
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(eventListView_);
    eventListView_->installEventFilter(scroll);
    eventListView_->setAutoFillBackground(false);
    eventListScrollView_ = scroll;
    stack.addWidget(scroll, 1);

    // A new selected day scrolls the list to its top.
    const auto selectedCellDate =
        calendarViewModel_->cellViewModelsObservable() |
        rx::compactMap([](const std::vector<CalendarCellViewModel>& cells) -> std::optional<TimePoint> {
            for (const CalendarCellViewModel& cell : cells) {
                if (cell.isSelected) {
                    return cell.date;
                }
            }
            return std::nullopt;
        }) |
        rx::distinctUntilChanged();
    rx::qt::bind(selectedCellDate, scroll, [scroll](const TimePoint&) { scroll->verticalScrollBar()->setValue(0); });
}

void MainViewController::viewWillAppear() {
    searchInputText_.onNext(std::string());
    setSearchInputHidden(true);
}

void MainViewController::viewDidAppear() {
    if (popover_) {
        popover_->activateWindow();
    }
    eventListScrollView_->verticalScrollBar()->setValue(0);
}

void MainViewController::openPopover() {
    // One popover per click: a click is taken again once the earlier popover is gone.
    if (!mainPopoverClicks_.tryAccept()) {
        return;
    }
    loadView();
    viewWillAppear();
    auto holder = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(holder.get()); // owned by the holder
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_.get());
    view_->show();
    const auto behavior =
        pinBtn_->isChecked() ? controls::PopoverBehavior::applicationDefined : controls::PopoverBehavior::transient;
    QPointer<controls::Popover> popover = controls::Popover::create(std::move(holder), behavior);
    popover->setObjectName(QStringLiteral("mainPopover"));
    popover_ = popover;
    popoverObject_ = popover.data();
    mainPopoverClicks_.opened(popover.data());
    addStandardKeyActions(*popover);
    popover->installEventFilter(this);
    popover->whenReleased(this, [this] {
        // Ends every subscription of that popover.
        popoverDisposeBag_ = std::make_unique<rx::DisposeBag>();
        // The window and what only it held are gone: their memory goes back to the system
        // off the main thread, while nothing waits for it.
        rx::BackgroundScheduler().scheduleNow([] { threads::returnFreedMemory(); });
    });
    setUpPopover(*popover);
    popoverWillShow();
    viewDidAppear();
}

void MainViewController::setUpPopover(controls::Popover& popover) {
    QPointer<controls::Popover> guard(&popover);
    // The settings window keeps the popover open while it is shown; when it goes, the pin
    // decides. Both connections end with the popover.
    connect(settingsViewController_.get(), &settings::SettingsViewController::aboutToAppear, &popover, [guard] {
        if (guard) {
            guard->setBehavior(controls::PopoverBehavior::applicationDefined);
        }
    });
    const auto settingsDidDisappear = [this, guard] {
        if (guard && !pinBtn_->isChecked()) {
            guard->setBehavior(controls::PopoverBehavior::transient);
        }
    };
    connect(settingsViewController_.get(), &settings::SettingsViewController::didDisappear, &popover,
            settingsDidDisappear);
    settingsDidDisappear();
    // The pin, at once and at every change: on keeps the popover open, off lets a click
    // elsewhere close it.
    rx::qt::checkedValues(*pinBtn_)
        .subscribe([guard](bool pinned) {
            if (guard) {
                guard->setBehavior(pinned ? controls::PopoverBehavior::applicationDefined
                                          : controls::PopoverBehavior::transient);
            }
        })
        .disposedBy(*popoverDisposeBag_);
    // The background of the material of the settings, also when it changes while open.
    rx::qt::bind(settingsViewModel_->popoverMaterial(), &popover, [guard](PopoverMaterial material) {
        if (guard) {
            guard->setMaterial(material);
        }
    });
    // Shown below the main item for the current screens, and again after each change of them.
    rx::qt::bind(screenProvider_->screenObservable(), &popover, [this, guard](const Screen&) {
        if (guard && !guard->property("closing").toBool()) {
            guard->showBelow(popoverAnchor());
        }
    });
}

void MainViewController::popoverWillShow() {
    // Qt sees no pointer outside its windows: the X server reports its moves while the
    // popover is open, so a still pointer costs nothing.
    pointerMoves_ = std::make_unique<controls::ScreenInput>(controls::ScreenInput::Kinds::pressesAndMoves);
    connect(pointerMoves_.get(), &controls::ScreenInput::moved, this, &MainViewController::checkPointer);
}

void MainViewController::checkPointer(QPoint pointer) {
    if (!popover_ || !popover_->isVisible()) {
        return;
    }
    // The main screen is the one the popover hangs on; the pointer on another display closes it.
    const QScreen* screen = QGuiApplication::screenAt(popover_->anchor().center());
    if (screen == nullptr) {
        return;
    }
    if (!screen->geometry().contains(pointer)) {
        popover_->close();
    }
}

QRect MainViewController::popoverAnchor() const {
    const QRect item = mainStatusItem_->screenRect();
    if (item.isValid()) {
        return item;
    }
    // No click on a panel's item yet: the corner of the screen where the panel is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? controls::panelCornerAnchor(screen->geometry(), screen->availableGeometry()) : item;
}

void MainViewController::popoverWillClose() {
    if (popover_) {
        popover_->setProperty("closing", true);
        if (const std::optional<QPoint> press = popover_->closingPress()) {
            closingPress_ = ClosingPress{*press, std::chrono::steady_clock::now()};
        }
    }
    pointerMoves_.reset();
    // The view outlives the popover: it leaves before the window is deleted.
    view_->hide();
    view_->setParent(nullptr);
    viewDidDisappear_.onNext(rx::unit);
}

void MainViewController::closePopover() {
    if (popover_) {
        popover_->close();
    }
}

void MainViewController::toggleMainPopover() {
    if (popover_ && popover_->isVisible()) {
        closePopover();
    } else {
        closingPress_.reset(); // a key is no click on the item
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

void MainViewController::setSearchInputHidden(bool hidden) {
    searchInput_->setHidden(hidden);
    if (searchHolder_ != nullptr) {
        searchHolder_->setHidden(hidden);
    }
}

void MainViewController::showSearchInput() {
    setSearchInputHidden(false);
    searchInput_->setFocus(Qt::ShortcutFocusReason);
}

void MainViewController::quit() {
    if (platform_.quit) {
        platform_.quit();
    } else {
        QCoreApplication::quit();
    }
}

bool MainViewController::eventFilter(QObject* watched, QEvent* event) {
    // Compared by address only: the popover may be in its destructor already.
    if (event->type() == QEvent::Hide && watched == popoverObject_ && view_->parent() != nullptr) {
        popoverWillClose();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantor::shell
