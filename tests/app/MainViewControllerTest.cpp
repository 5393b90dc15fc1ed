// The running application's wiring, offscreen: the event list in the popover and its size,
// the settings window and the popover's behaviour around it, the next items' clicks, menus,
// skipping and visibility, and popovers that stand still painting nothing. Time is virtual;
// the status bar is a fake that records.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVariantAnimation>
#include <QWidgetAction>

#include "controls/ImageButton.h"
#include "controls/Popover.h"
#include "controls/PopoverBackground.h"
#include "core/services/ScreenProviding.h"
#include "core/settings/UserDefaults.h"
#include "events/view/EventListView.h"
#include "events/view/EventView.h"
#include "platform/desktop/AutoLauncher.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/operators/Creation.h"
#include "platform/settingsstore/SettingsStore.h"
#include "settings/view/CalendarPickerViewController.h"
#include "settings/view/SettingsViewController.h"
#include "shell/app/MainViewController.h"
#include "shell/app/NextItemsController.h"
#include "shell/next/model/NextEventViewModel.h"
#include "shell/popover/view/PopoverContentView.h"
#include "tests/app/ControllerFakes.h"
#include "tests/events/EventsFixture.h"
#include "tests/events/NotesGeometry.h"
#include "tests/support/StripedBackdrop.h"

namespace vantor::shell {
namespace {

using namespace std::chrono_literals;
using testfakes::FakeCalendarService;
using testfakes::FakeStatusBar;
using testfakes::FakeStatusItem;
using testfakes::FixedScreens;
using testing::timed;
using testing::VirtualDay;

// The paints of the widgets of one window, as "class" or "class: text" for a label, in the
// order they came.
class WindowPaints final : public QObject {
public:
    explicit WindowPaints(const QWidget& window) : window_(&window) {
        QApplication::instance()->installEventFilter(this);
    }
    ~WindowPaints() override { QApplication::instance()->removeEventFilter(this); }
    WindowPaints(const WindowPaints&) = delete;
    WindowPaints& operator=(const WindowPaints&) = delete;

    std::vector<std::string> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* widget = static_cast<const QWidget*>(watched);
            if (widget->window() == window_) {
                std::string name = widget->metaObject()->className();
                if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                    name += ": " + label->text().toStdString();
                }
                painted.push_back(std::move(name));
            }
        }
        return false;
    }

private:
    const QWidget* window_;
};

// The test run's application object; it ends after the last test, before the process's
// exit handlers, while the platform state it uses is still there.
std::unique_ptr<QApplication>& applicationSlot() {
    static std::unique_ptr<QApplication> app;
    return app;
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "app_controller_tests";
    static char* argv[] = {name, nullptr};
    if (!applicationSlot()) {
        applicationSlot() = std::make_unique<QApplication>(argc, argv);
    }
    return *applicationSlot();
}

class ApplicationEnd final : public ::testing::Environment {
public:
    void TearDown() override { applicationSlot().reset(); }
};

[[maybe_unused]] auto* const applicationEnd = ::testing::AddGlobalTestEnvironment(new ApplicationEnd); // gtest owns it

class MainViewControllerTest : public ::testing::Test {
protected:
    MainViewControllerTest() { application(); }

    void TearDown() override {
        controller.reset();
        settle();
    }

    // Builds the controller over the items given so far, with the next items switched on.
    void start(bool showNextItems = true) {
        store = std::make_shared<SettingsStore>(std::filesystem::path(folder.path().toStdString()) / "settings.json");
        store->set("show_event_status_item", showNextItems);
        ShellPlatform platform;
        platform.statusBar = &bar;
        platform.mainScheduler = day.scheduler;
        platform.mainAsyncScheduler = day.scheduler;
        platform.wallTimeScheduler = day.scheduler;
        platform.quit = [this] { ++quitRequests; };
        auto launcher = std::make_shared<AutoLauncher>(
            std::filesystem::path(folder.path().toStdString()) / "autostart" / "vantor-calendar.desktop", "/bin/true");
        controller = std::make_unique<MainViewController>(launcher, day.workspace, service, day.dateProvider, screens,
                                                          store, notifications, std::move(platform));
        // The store fires its change stream once after the access answers.
        service->changes.onNext(rx::unit);
        settle();
    }

    // Lets virtual time run a little and the event loop deliver what was posted.
    void settle(std::chrono::milliseconds by = 200ms) {
        for (int i = 0; i < 3; ++i) {
            day.scheduler->advanceBy(by / 3);
            QApplication::sendPostedEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    FakeStatusItem& item(const std::string& name) { return *bar.items.at(name); }

    // Runs the clock on in steps of 100 ms, the event loop delivering everything after each.
    void runClock(std::chrono::milliseconds span) {
        for (auto run = 0ms; run < span; run += 100ms) {
            day.scheduler->advanceBy(100ms);
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }

    // Steps the open popover's change of height, if one is still under way, to its end.
    void finishResizing() const {
        QVariantAnimation& animation = controller->popover()->resizeAnimation();
        if (animation.state() == QAbstractAnimation::Running) {
            animation.setCurrentTime(animation.duration());
        }
    }

    void openPopover() {
        item("main_status_item").leftClick();
        settle();
        ASSERT_NE(controller->popover(), nullptr);
    }

    std::vector<eventviews::EventView*> rows() const {
        const auto found = controller->popoverContent().eventListView().findChildren<eventviews::EventView*>();
        return {found.begin(), found.end()};
    }

    // A picture of the open popover for a person to look at, when VANTOR_RENDER_DIR is set.
    void render(const char* name) const {
        if (const char* dir = std::getenv("VANTOR_RENDER_DIR"); dir != nullptr && controller->popover() != nullptr) {
            controller->popover()->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
        }
    }

    // The open popover over a striped backdrop, as a desktop would show it through the
    // window, when VANTOR_RENDER_DIR is set.
    void renderOverABackdrop(const char* name) const {
        const char* dir = std::getenv("VANTOR_RENDER_DIR");
        if (dir == nullptr || controller->popover() == nullptr) {
            return;
        }
        test::overAStripedBackdrop(controller->popover()->grab().toImage())
            .save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
    }

    QTemporaryDir folder;
    VirtualDay day{9, 0};
    std::shared_ptr<FakeCalendarService> service = std::make_shared<FakeCalendarService>();
    std::shared_ptr<FixedScreens> screens = std::make_shared<FixedScreens>();
    std::shared_ptr<SettingsStore> store;
    NotificationCenter notifications;
    FakeStatusBar bar;
    std::unique_ptr<MainViewController> controller;
    int quitRequests = 0;
};

TEST_F(MainViewControllerTest, ThePopoverListsTodaysItemsUnderTheGridAtFullHeight) {
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45)),
                      timed("Design review with the whole team", day.today(11), day.today(12)),
                      timed("Dentist", day.today(16), day.today(17))};
    start(false);
    openPopover();
    render("popover-today.png");

    ASSERT_EQ(rows().size(), 3U) << "today's three items are listed";
    const QScrollArea& scroll = controller->popoverContent().eventListScrollView();
    EXPECT_TRUE(scroll.isVisible());
    const QWidget& grid = controller->popoverContent().calendarView();
    const QPoint gridBottom = grid.mapTo(&controller->popoverContent().view(), QPoint(0, grid.height()));
    EXPECT_GT(scroll.mapTo(&controller->popoverContent().view(), QPoint(0, 0)).y(), gridBottom.y())
        << "the list is below the grid";
    EXPECT_EQ(scroll.verticalScrollBar()->maximum(), 0) << "a short list does not scroll";
    EXPECT_GE(scroll.height(), controller->popoverContent().eventListView().height());
    for (const eventviews::EventView* row : rows()) {
        const QRect inPopover(row->mapTo(controller->popover(), QPoint(0, 0)), row->size());
        EXPECT_TRUE(controller->popover()->rect().contains(inPopover)) << row->viewModel().title;
        EXPECT_GT(row->height(), 10);
    }
    EXPECT_EQ(controller->popover()->height(), controller->popoverContent().mainStackView()->height() + 2 * 8);
}

TEST_F(MainViewControllerTest, AListTallerThanTheScreenLimitScrollsInsideThePopover) {
    for (int i = 0; i < 40; ++i) {
        service->items.push_back(timed("Item " + std::to_string(i), day.today(10) + std::chrono::minutes(i * 5),
                                       day.today(10) + std::chrono::minutes(i * 5 + 5)));
    }
    screens->screen.onNext(Screen{QRectF(0, 24, 800, 500), false});
    start(false);
    openPopover();
    render("popover-long.png");

    EXPECT_LE(controller->popoverContent().mainStackView()->height(), static_cast<int>(0.9 * 500));
    EXPECT_LE(controller->popover()->height(), static_cast<int>(0.9 * 500) + 2 * 8);
    EXPECT_GT(controller->popoverContent().eventListScrollView().verticalScrollBar()->maximum(), 0)
        << "the list scrolls";
    EXPECT_EQ(controller->popoverContent().eventListScrollView().verticalScrollBar()->value(), 0)
        << "opened at its top";
}

TEST_F(MainViewControllerTest, ATitleWithAWordWiderThanThePopoverWrapsInsideTheListThatShows) {
    // German titles with words wider than the popover, and enough of them that the list
    // scrolls and its scroll bar takes a part of the width.
    for (int i = 0; i < 8; ++i) {
        service->items.push_back(timed("Quartalsplanungsbesprechung der Entwicklungsabteilung " + std::to_string(i),
                                       day.today(10 + i), day.today(11 + i)));
    }
    screens->screen.onNext(Screen{QRectF(0, 24, 1024, 576), false});
    start(false);
    for (const double scaling : {1.0, 1.2}) {
        store->set("calendar_scaling", scaling);
        settle();
        openPopover();
        finishResizing();
        render(scaling == 1.0 ? "popover-long-words.png" : "popover-long-words-1.2.png");
        const QScrollArea& scroll = controller->popoverContent().eventListScrollView();
        ASSERT_GT(scroll.verticalScrollBar()->maximum(), 0) << "the list scrolls";
        const int visible = scroll.viewport()->width();
        EXPECT_EQ(controller->popoverContent().eventListView().width(), visible) << scaling;
        ASSERT_FALSE(rows().empty());
        for (const eventviews::EventView* row : rows()) {
            const QWidget& title = row->title();
            const int right = title.mapTo(scroll.viewport(), QPoint(title.width(), 0)).x();
            EXPECT_LE(right, visible) << scaling << " " << row->viewModel().title;
            EXPECT_GE(title.height(), 2 * title.fontMetrics().lineSpacing()) << "the title wraps";
        }
        controller->popover()->close();
        settle();
    }
}

TEST_F(MainViewControllerTest, ARowsNotesWrapInsideItsDetailsPopoverAtEveryCalendarScaling) {
    auto planning = timed("Planning", day.today(14), day.today(15));
    planning.notes = Text(testing::longNotes());
    service->items = {planning};
    start(false);
    for (const double scaling : {1.0, 1.2}) {
        store->set("calendar_scaling", scaling);
        settle();
        openPopover();
        ASSERT_EQ(rows().size(), 1U);
        eventviews::EventView& row = *rows().front();
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 5));
        settle();
        const QPointer<controls::Popover> details = row.detailsPopover();
        ASSERT_TRUE(details) << scaling;
        const auto* notes = details->content().findChild<QTextBrowser*>();
        ASSERT_NE(notes, nullptr) << scaling;
        const testing::NotesGeometry geometry = testing::notesGeometry(*notes);
        EXPECT_GT(geometry.lines, 3) << scaling;
        EXPECT_LE(geometry.widestLine, geometry.visibleWidth) << scaling;
        EXPECT_LE(geometry.textHeight, geometry.viewportHeight) << scaling;
        details->close();
        controller->popover()->close();
        settle();
    }
}

TEST_F(MainViewControllerTest, ThePopoverGrowsAndShrinksWithTheList) {
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45))};
    start(false);
    openPopover();
    const int oneItem = controller->popover()->height();

    service->items.push_back(timed("Lunch", day.today(12), day.today(13)));
    service->items.push_back(timed("Review", day.today(14), day.today(15)));
    const QPoint topLeft = controller->popover()->pos();
    service->changes.onNext(rx::unit);
    settle();
    ASSERT_EQ(rows().size(), 3U);
    finishResizing();
    const int threeItems = controller->popover()->height();
    EXPECT_GT(threeItems, oneItem);
    EXPECT_EQ(threeItems, controller->popoverContent().mainStackView()->height() + 2 * 8);
    EXPECT_EQ(controller->popover()->pos(), topLeft) << "it hangs from the same place";

    service->items.clear();
    service->changes.onNext(rx::unit);
    settle();
    finishResizing();
    EXPECT_TRUE(controller->popoverContent().eventListView().isHidden());
    EXPECT_LT(controller->popover()->height(), oneItem) << "an empty list takes no room";
}

TEST_F(MainViewControllerTest, AShortListAfterAnEmptyDayShowsWholeWithoutAScrollBar) {
    // An item today, none tomorrow, one the day after.
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45)),
                      timed("Length probe mmmmmm", day.today(10) + 48h, day.today(11) + 48h)};
    start(false);
    openPopover();
    const auto nextDay = [this] {
        QWidget* const focused = controller->popover()->focusWidget();
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(focused != nullptr ? focused : controller->popover(), &right);
        settle();
        finishResizing();
        settle();
    };
    nextDay();
    ASSERT_TRUE(controller->popoverContent().eventListView().isHidden()) << "an empty day";
    nextDay();
    render("popover-after-empty-day.png");

    ASSERT_EQ(rows().size(), 1U);
    const QScrollArea& scroll = controller->popoverContent().eventListScrollView();
    EXPECT_FALSE(scroll.verticalScrollBar()->isVisible()) << "room enough: no scroll bar";
    EXPECT_EQ(scroll.verticalScrollBar()->maximum(), 0) << "the list does not scroll";
    const eventviews::EventView& row = *rows().front();
    const QRect inViewport(row.mapTo(scroll.viewport(), QPoint(0, 0)), row.size());
    EXPECT_TRUE(scroll.viewport()->rect().contains(inViewport)) << "the whole row shows, its time line too";
}

TEST_F(MainViewControllerTest, ARowsDetailsStandBesideTheMainPopoversFrame) {
    service->items = {timed("Planning", day.today(14), day.today(15))};
    start(false);
    openPopover();
    ASSERT_EQ(rows().size(), 1U);
    eventviews::EventView& row = *rows().front();
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 5));
    settle();
    const QPointer<controls::Popover> details = row.detailsPopover();
    ASSERT_TRUE(details);
    const QRect main = controller->popover()->frameGeometry();
    const QRect shown = details->frameGeometry();
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(shown)) << "whole on the screen";
    ASSERT_GE(std::max(main.left() - available.left(), available.right() - main.right()), shown.width())
        << "the screen has room beside the main popover";
    EXPECT_FALSE(shown.intersects(main)) << "beside the main popover's frame, none of it under it";
    details->close();
}

TEST_F(MainViewControllerTest, ThePopoverTakesTheTransparencyLevelOfTheSettingsAlsoWhileOpen) {
    // A desktop whose compositing manager shows the popover's alpha.
    const controls::SeeThroughCheck previous = controls::setSeeThroughCheck([] { return true; });
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45)),
                      timed("Design review with the whole team", day.today(11), day.today(12))};
    start(false);
    openPopover();
    controls::Popover& popover = *controller->popover();
    EXPECT_TRUE(popover.isSeeThrough());
    EXPECT_EQ(popover.material(), PopoverMaterial::headerView) << "level 2 on a fresh install";
    renderOverABackdrop("popover-level-2.png");

    const UserDefaults defaults(store);
    for (const auto& [level, material] :
         {std::pair{5, PopoverMaterial::hudWindow}, std::pair{0, PopoverMaterial::contentBackground}}) {
        store->set(defaults.transparencyLevel.key(), level);
        settle();
        EXPECT_EQ(popover.material(), material) << "level " << level;
        EXPECT_EQ(popover.background().alpha(), controls::popoverBackgroundAlpha(material)) << "level " << level;
        renderOverABackdrop(("popover-level-" + std::to_string(level) + ".png").c_str());
    }
    controls::setSeeThroughCheck(previous);
}

TEST_F(MainViewControllerTest, WithoutACompositorThePopoverIsOpaqueAtEveryLevel) {
    const controls::SeeThroughCheck previous = controls::setSeeThroughCheck([] { return false; });
    start(false);
    const UserDefaults defaults(store);
    store->set(defaults.transparencyLevel.key(), 5);
    openPopover();
    controls::Popover& popover = *controller->popover();
    EXPECT_FALSE(popover.isSeeThrough());
    EXPECT_EQ(popover.material(), PopoverMaterial::hudWindow);
    EXPECT_EQ(popover.background().alpha(), 255);
    controls::setSeeThroughCheck(previous);
}

TEST_F(MainViewControllerTest, TheSettingsWindowKeepsThePopoverOpenWhileShown) {
    struct Case {
        const char* name;
        bool pinned;
        controls::PopoverBehavior afterClosing;
    };
    const Case cases[] = {
        {"unpinned: transient again", false, controls::PopoverBehavior::transient},
        {"pinned: stays open", true, controls::PopoverBehavior::applicationDefined},
    };
    start(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPopover();
        controller->popoverContent().pinButton().setChecked(c.pinned);
        // A tab narrow enough to stand beside the popover on the small offscreen screen.
        controller->settingsViewController().selectTab(settings::SettingsViewController::about);
        controller->openSettings();
        settle();
        settings::SettingsViewController& window = controller->settingsViewController();
        ASSERT_TRUE(window.isVisible());
        ASSERT_NE(controller->popover(), nullptr) << "the window stands beside the popover";
        EXPECT_EQ(window.calendarsTab().configuration(), settings::CalendarPickerConfiguration::settings);
        EXPECT_EQ(controller->popover()->behavior(), controls::PopoverBehavior::applicationDefined);

        // Escape closes the settings window; the popover stays.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
        settle();
        EXPECT_FALSE(window.isVisible());
        ASSERT_NE(controller->popover(), nullptr);
        EXPECT_TRUE(controller->popover()->isVisible());
        EXPECT_EQ(controller->popover()->behavior(), c.afterClosing);

        controller->popoverContent().pinButton().setChecked(false);
        controller->popover()->close();
        settle();
    }
}

TEST_F(MainViewControllerTest, ARingShowsOnlyWhereKeysAct) {
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45)),
                      timed("Review", day.today(14), day.today(15))};
    start(false);
    openPopover();
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QWidget* const focused = controller->popover()->focusWidget();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(focused != nullptr ? focused : controller->popover(), &event);
        settle();
    };
    press(Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"));
    ASSERT_TRUE(controller->popoverContent().searchInput().hasFocus());
    press(Qt::Key_Escape, Qt::NoModifier, QString());
    ASSERT_TRUE(controller->popoverContent().searchInput().isHidden());
    ASSERT_NE(controller->popover(), nullptr) << "Escape hid the search field first";
    for (const eventviews::EventView* row : rows()) {
        EXPECT_FALSE(row->showsFocusRing()) << row->viewModel().title << " took a ring from the hidden field";
    }

    // A row reached with Tab shows its ring, and Return or Space opens its details.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        eventviews::EventView& row = *rows().front();
        row.clearFocus();
        row.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row.showsFocusRing());
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(&row, &event);
        settle();
        const QPointer<controls::Popover> details = row.detailsPopover();
        ASSERT_TRUE(details) << "the key opened no details";
        details->close();
        settle();
    }
}

TEST_F(MainViewControllerTest, ThePopoverNeverCoversTheSettingsWindow) {
    start(false);
    openPopover();
    settings::SettingsViewController& window = controller->settingsViewController();
    window.selectTab(settings::SettingsViewController::about);
    controller->openSettings();
    settle();
    // Each tab from the popover, the General tab (the largest) last, the window growing.
    for (const int tab : {settings::SettingsViewController::calendars, settings::SettingsViewController::about,
                          settings::SettingsViewController::general}) {
        SCOPED_TRACE(tab);
        window.selectTab(tab);
        settle();
        settle();
        ASSERT_TRUE(window.isVisible());
        // Beside the popover; where neither side has room (the General tab on the 800 points
        // of the offscreen screen) the popover has closed.
        const QRect available = QApplication::primaryScreen()->availableGeometry();
        if (controller->popover() != nullptr && controller->popover()->isVisible()) {
            EXPECT_FALSE(window.frameGeometry().intersects(controller->popover()->frameGeometry()))
                << "the settings window stands beside the popover";
        } else {
            EXPECT_EQ(tab, settings::SettingsViewController::general);
            EXPECT_GT(window.frameGeometry().width() + 240, available.width()) << "closed though there was room";
        }
        EXPECT_TRUE(available.contains(window.frameGeometry()));
    }
    window.close();
    settle();
}

TEST_F(MainViewControllerTest, ThePopoversCommandKeysShowTheSearchOpenTheSettingsAndQuit) {
    start(false);
    openPopover();
    // As the keyboard does: to the popover's focused widget, else to the popover.
    const auto press = [this](Qt::Key key, const QString& text) {
        QWidget* const focused = controller->popover()->focusWidget();
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QApplication::sendEvent(focused != nullptr ? focused : controller->popover(), &event);
        settle();
    };

    ASSERT_TRUE(controller->popoverContent().searchInput().isHidden());
    press(Qt::Key_F, QStringLiteral("f"));
    EXPECT_FALSE(controller->popoverContent().searchInput().isHidden());

    // A tab narrow enough to stand beside the popover on the small offscreen screen.
    controller->settingsViewController().selectTab(settings::SettingsViewController::about);
    press(Qt::Key_Comma, QStringLiteral(","));
    settings::SettingsViewController& window = controller->settingsViewController();
    EXPECT_TRUE(window.isVisible());
    window.close();
    settle();

    EXPECT_EQ(quitRequests, 0);
    press(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(MainViewControllerTest, TheSettingsMenusCalendarsSubmenuHoldsThePicker) {
    start(false);
    QMenu* calendars = nullptr;
    for (QAction* action : controller->settingsMenu().actions()) {
        if (action->text() == QStringLiteral("Calendars")) {
            calendars = action->menu();
        }
    }
    ASSERT_NE(calendars, nullptr);
    ASSERT_TRUE(calendars->isEnabled());
    ASSERT_EQ(calendars->actions().size(), 1);
    auto* pickerItem = qobject_cast<QWidgetAction*>(calendars->actions().at(0));
    ASSERT_NE(pickerItem, nullptr);
    EXPECT_EQ(pickerItem->defaultWidget(), controller->calendarPicker());
    EXPECT_EQ(controller->calendarPicker()->configuration(), settings::CalendarPickerConfiguration::picker);
}

TEST_F(MainViewControllerTest, ANextItemShowsWhileSwitchedOnAndKeepsItsPlace) {
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45))};
    start(true);
    FakeStatusItem& event = item("event_status_item");
    EXPECT_TRUE(event.isVisible());
    EXPECT_FALSE(item("reminder_status_item").isVisible()) << "no reminder to show";
    EXPECT_TRUE(event.text().startsWith(QStringLiteral("Standup")));
    ASSERT_TRUE(event.length().has_value());
    EXPECT_GT(*event.length(), 0);

    store->set("NSStatusItem Preferred Position event_status_item", std::int64_t{7});
    store->set("show_event_status_item", false);
    settle();
    EXPECT_FALSE(event.isVisible());
    EXPECT_EQ(store->integer("saved NSStatusItem Preferred Position event_status_item"), 7);

    store->set("NSStatusItem Preferred Position event_status_item", std::int64_t{0});
    store->set("show_event_status_item", true);
    settle();
    EXPECT_TRUE(event.isVisible());
    EXPECT_EQ(store->integer("NSStatusItem Preferred Position event_status_item"), 7) << "restored before shown";
}

TEST_F(MainViewControllerTest, ANextItemsLeftClickOpensOneDetailsPopoverBelowIt) {
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45))};
    start(true);
    FakeStatusItem& event = item("event_status_item");

    controller->isShowingDetails().onNext(true); // a row's details popover is open
    event.leftClick();
    settle();
    EXPECT_EQ(controller->nextItems().details(event), nullptr) << "waits for the other details popover";
    controller->isShowingDetails().onNext(false);
    settle();
    QPointer<controls::Popover> details = controller->nextItems().details(event);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_GE(details->geometry().top(), event.screenRect().bottom()) << "hangs below the item";
    EXPECT_TRUE(controller->isShowingDetails().value()) << "the details report themselves shown";

    event.leftClick();
    settle();
    EXPECT_EQ(controller->nextItems().details(event), details.data()) << "a second click while it exists is ignored";

    details->close();
    settle();
    ASSERT_TRUE(details.isNull()) << "released after closing";
    EXPECT_FALSE(controller->isShowingDetails().value());
    event.leftClick();
    settle();
    ASSERT_NE(controller->nextItems().details(event), nullptr) << "the next click is taken again";
    controller->nextItems().details(event)->close();
}

TEST_F(MainViewControllerTest, SkipInANextItemsMenuShowsTheFollowingItem) {
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45)),
                      timed("Lunch", day.today(12), day.today(13))};
    start(true);
    FakeStatusItem& event = item("event_status_item");
    ASSERT_TRUE(event.text().startsWith(QStringLiteral("Standup")));

    event.rightClick();
    settle();
    // The menu is the shown item's: the next item brings a menu of its own.
    QPointer<QMenu> menu = controller->nextItems().menu(event);
    ASSERT_NE(menu, nullptr);
    QAction* skip = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Skip")) {
            skip = action;
        }
    }
    ASSERT_NE(skip, nullptr) << "the menu bar's menu offers Skip";
    skip->trigger();
    settle(1200ms);
    EXPECT_TRUE(event.text().startsWith(QStringLiteral("Lunch"))) << event.text().toStdString();
    EXPECT_EQ(controller->nextEventViewModel().skippedEvents().size(), 1U);
    if (menu) {
        menu->close();
    }
}

// A tray that draws menus itself reads the item's exported menu: it is there before any
// click, is the shown item's, and its Skip moves the item on like the popped-up one.
TEST_F(MainViewControllerTest, ANextItemExportsTheShownItemsMenuAndPicturesItsCountdown) {
    service->items = {timed("Standup", day.today(9, 30), day.today(9, 45)),
                      timed("Lunch", day.today(12), day.today(13))};
    start(true);
    FakeStatusItem& event = item("event_status_item");
    ASSERT_NE(event.menu(), nullptr) << "no menu for a tray to show";
    EXPECT_EQ(event.menu(), controller->nextItems().menu(event));
    QStringList entries;
    for (const QAction* action : event.menu()->actions()) {
        entries.append(action->text());
    }
    EXPECT_TRUE(entries.contains(QStringLiteral("Open"))) << entries.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Skip"))) << entries.join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(event.iconSquares().size(), 4) << "16, 22, 32 and 48 pixels";
    EXPECT_EQ(event.iconSquares().front().size(), QSize(16, 16));
    EXPECT_TRUE(event.image().isNull()) << "no picture but the squares: a tray shows the countdown";
    const QImage before = event.iconSquares().back();

    for (QAction* action : event.menu()->actions()) {
        if (action->text() == QStringLiteral("Skip")) {
            action->trigger();
        }
    }
    settle(1200ms);
    EXPECT_TRUE(event.text().startsWith(QStringLiteral("Lunch"))) << event.text().toStdString();
    ASSERT_NE(event.menu(), nullptr);
    EXPECT_EQ(event.iconSquares().size(), 4);
    EXPECT_NE(event.iconSquares().back(), before) << "the countdown to lunch is another";
}

TEST_F(MainViewControllerTest, TheMainItemOffersItsWholeImageToTheBarAndTodayDrawnSquareToTrays) {
    start(false);
    FakeStatusItem& main = item("main_status_item");
    EXPECT_FALSE(main.wideImage().isNull()) << "the date shows at once";
    EXPECT_EQ(main.wideImage().format(), QImage::Format_Alpha8) << "a template image";
    EXPECT_GT(main.wideImage().width(), main.wideImage().height()) << "icon and date side by side";
    ASSERT_EQ(main.iconSquares().size(), 4);
    for (const QImage& square : main.iconSquares()) {
        EXPECT_EQ(square.width(), square.height());
        EXPECT_NE(square.format(), QImage::Format_Alpha8) << "its own colours: no tray recolours a picture";
    }
    EXPECT_NE(main.menu(), nullptr);
}

TEST_F(MainViewControllerTest, ARightClickWithNoItemShownDoesNothing) {
    start(true);
    item("event_status_item").rightClick();
    settle();
    EXPECT_EQ(controller->nextItems().menu(item("event_status_item")), nullptr);
}

TEST_F(MainViewControllerTest, AnOpenPopoverPaintsNothingWhileItsContentStandsStill) {
    // A workshop under way (its progress ticks each second, its line moves a point only every
    // few minutes), a standup that starts at 9:00:30, an item later and a reminder.
    service->items = {
        timed("Workshop", day.today(8), day.today(12)), timed("Standup", day.today(9, 0, 30), day.today(9, 15)),
        timed("Dentist", day.today(16), day.today(17)), testing::reminder(day, "Send invoices", day.today(12))};
    start(true);
    openPopover();
    finishResizing();
    settle();
    ASSERT_EQ(rows().size(), 4U);

    const WindowPaints paints(*controller->popover());
    runClock(10s);
    EXPECT_EQ(paints.painted, std::vector<std::string>{}) << "ten seconds in which nothing in the popover changed";
    EXPECT_NE(controller->popover()->resizeAnimation().state(), QAbstractAnimation::Running);

    // The standup's start is a change: its row takes the tint and the progress line.
    runClock(20s);
    EXPECT_NE(std::find(paints.painted.begin(), paints.painted.end(), "vantor::controls::Label: Standup"),
              paints.painted.end());
}

TEST_F(MainViewControllerTest, ANextItemsDetailsPopoverPaintsNothingWhileItsItemStandsStill) {
    // A meeting ahead whose details show a link button, the only view that follows the time.
    auto meeting = timed("Standup", day.today(9, 0, 20), day.today(9, 15));
    meeting.url = Url::parse("https://meet.google.com/abc-defg-hij");
    service->items = {meeting};
    start(true);
    FakeStatusItem& event = item("event_status_item");
    event.leftClick();
    settle();
    QPointer<controls::Popover> details = controller->nextItems().details(event);
    ASSERT_NE(details, nullptr);
    QVariantAnimation& resizing = details->resizeAnimation();
    if (resizing.state() == QAbstractAnimation::Running) {
        resizing.setCurrentTime(resizing.duration());
    }
    settle();

    const WindowPaints paints(*details);
    runClock(10s);
    EXPECT_EQ(paints.painted, std::vector<std::string>{}) << "ten seconds before the meeting, the same details";

    // At the start the button turns to the filled video symbol.
    runClock(15s);
    EXPECT_NE(std::find(paints.painted.begin(), paints.painted.end(), "vantor::controls::ImageButton"),
              paints.painted.end());
    details->close();
}

TEST(BarWindow, AnItemWithAViewOfItsOwnIsAsWideAsTheViewWhateverLengthItIsGiven) {
    application();
    auto view = std::make_unique<QWidget>(); // outlives the item, which hands it back
    auto bar = statusbar::makeBarWindowStatusBar({});
    auto item = bar->makeItem(QStringLiteral("event_status_item"));
    view->setMinimumSize(120, 20);
    item->setCustomView(view.get());
    item->setVisible(true);
    QApplication::processEvents();
    // The next item's length is its view's width less 10: applied to the item that holds
    // the view, it would squeeze the view and so the next length, down to nothing.
    for (int round = 0; round < 5; ++round) {
        item->setLength(std::max(0, view->width() - 10));
        QApplication::processEvents();
    }
    EXPECT_GE(view->width(), 120);
    EXPECT_GE(item->screenRect().width(), 120);
}

} // namespace
} // namespace vantor::shell
