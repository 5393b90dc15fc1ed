// The settings window: its tabs, margin, size following the selected tab, the cap at a
// small screen, Escape and the signals the shell watches.
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <vector>

#include "core/calendar/CalendarServiceProvider.h"
#include "platform/rx/qt/MainScheduler.h"
#include "settings/view/SettingsViewController.h"
#include "tests/calendar/ServiceFixture.h"
#include "tests/settingswindow/WindowFixture.h"

namespace vantor::testing {
namespace {

using settings::SettingsViewController;
using settings::SettingsWindowServices;

class SettingsWindowTest : public SettingsWindowFixture {
protected:
    SettingsWindowTest() {
        folder.write("calendars/Work/team/displayname", "Team");
        folder.write("calendars/home/family/displayname", "Family");
        service = std::make_unique<ServiceFixture>(folder.path() / "calendars");
        picker = std::make_unique<CalendarPickerViewModel>(service->service(), UserDefaults(sharedStore),
                                                           rx::MainScheduler::instance());
        service->service()->requestAccess();
    }
    ~SettingsWindowTest() override {
        window.reset();
        picker.reset();
        service.reset();
    }

    SettingsViewController& makeWindow(QRect available = QRect(0, 0, 1920, 1080)) {
        SettingsWindowServices services;
        services.autoLauncher = autoLauncher;
        services.availableGeometry = [available] { return available; };
        window = std::make_unique<SettingsViewController>(*viewModel, *picker, notificationCenter, services);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->calendarsTab().calendarCheckboxes().empty(); }, 10000));
        settle();
        return *window;
    }

    // The window's size for a tab's fitting size: the toolbar above the framed tab.
    QSize expectedSize(SettingsViewController& w, int tab) {
        const QSize framed = SettingsViewController::framedSize(w.tabView(tab).sizeHint());
        const int toolbar = w.layout()->itemAt(0)->sizeHint().height();
        return {std::max(framed.width(), w.toolbar().sizeHint().width()), framed.height() + toolbar};
    }

    std::unique_ptr<ServiceFixture> service;
    std::unique_ptr<CalendarPickerViewModel> picker;
    std::unique_ptr<SettingsViewController> window;
};

TEST(SettingsWindowFraming, ANarrowTabStillGetsTheMinimumWidth) {
    EXPECT_EQ(SettingsViewController::framedSize(QSize(150, 300)), QSize(228, 348));
    EXPECT_EQ(SettingsViewController::framedSize(QSize(400, 300)), QSize(448, 348));
}

TEST_F(SettingsWindowTest, TheTabsAreGeneralCalendarsAboutInTheToolbar) {
    auto& w = makeWindow();
    const auto actions = w.toolbar().actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "General");
    EXPECT_EQ(actions[1]->text(), "Calendars");
    EXPECT_EQ(actions[2]->text(), "About");
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_EQ(w.selectedTab(), SettingsViewController::general);
    EXPECT_EQ(w.windowTitle(), "");
}

TEST_F(SettingsWindowTest, TheSelectedTabSitsWithAMarginOf24) {
    auto& w = makeWindow();
    w.show();
    settle();
    QWidget& tab = w.tabView(SettingsViewController::general);
    const QPoint inPage = tab.mapTo(w.pageArea().widget(), QPoint(0, 0));
    EXPECT_EQ(inPage, QPoint(24, 24));
    EXPECT_EQ(w.pageArea().widget()->height() - tab.geometry().bottom() - 1, 24);
    EXPECT_FALSE(w.tabView(SettingsViewController::calendars).isVisible());
}

TEST_F(SettingsWindowTest, TheWindowFollowsTheSelectedTabInALaterTurn) {
    auto& w = makeWindow();
    w.show();
    settle();
    EXPECT_EQ(w.size(), expectedSize(w, SettingsViewController::general));
    const QSize general = w.size();

    w.tabAction(SettingsViewController::calendars).trigger();
    EXPECT_EQ(w.size(), general) << "resized inside the click";
    settle();
    EXPECT_EQ(w.selectedTab(), SettingsViewController::calendars);
    EXPECT_EQ(w.size(), expectedSize(w, SettingsViewController::calendars));
    EXPECT_EQ(w.preferredContentSize(),
              SettingsViewController::framedSize(w.tabView(SettingsViewController::calendars).sizeHint()));
    EXPECT_LT(w.height(), general.height());
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the user cannot resize the window";
    saveRender(w, "window-calendars");

    w.selectTab(SettingsViewController::about);
    settle();
    EXPECT_EQ(w.size(), expectedSize(w, SettingsViewController::about));
}

TEST_F(SettingsWindowTest, TheWindowGrowsWhenTheTabLaysItselfOutAnew) {
    defaults.statusItemDateStyle.set(2);
    auto& w = makeWindow();
    w.show();
    settle();
    const int before = w.height();
    auto& dropdown = w.generalTab().dateFormatDropdown();
    dropdown.setCurrentIndex(dropdown.count() - 1);
    emit dropdown.activated(dropdown.count() - 1); // the user picks the custom entry: the field shows
    settle();
    EXPECT_GT(w.height(), before);
    EXPECT_EQ(w.size(), expectedSize(w, SettingsViewController::general));
}

TEST_F(SettingsWindowTest, OnASmallScreenTheWindowStopsAtTheAvailableHeightAndScrolls) {
    auto& w = makeWindow(QRect(0, 0, 1366, 768));
    w.show();
    settle();
    const QSize wanted = expectedSize(w, SettingsViewController::general);
    saveRender(w, "window-general-768");
    // The whole window, its frame included, stays on the screen.
    EXPECT_LE(w.frameGeometry().height(), 768);
    if (wanted.height() > 768) {
        EXPECT_EQ(w.frameGeometry().height(), 768);
        EXPECT_GT(w.pageArea().verticalScrollBar()->maximum(), 0) << "the tab scrolls";
        w.pageArea().verticalScrollBar()->setValue(w.pageArea().verticalScrollBar()->maximum());
        settle();
        saveRender(w, "window-general-768-scrolled");
    }
    w.selectTab(SettingsViewController::calendars);
    settle();
    saveRender(w, "window-calendars-768");
    w.selectTab(SettingsViewController::about);
    settle();
    saveRender(w, "window-about-768");

    auto& smaller = makeWindow(QRect(0, 0, 1024, 400));
    smaller.show();
    settle();
    EXPECT_EQ(smaller.frameGeometry().height(), 400);
    EXPECT_GT(smaller.pageArea().verticalScrollBar()->maximum(), 0);
}

TEST_F(SettingsWindowTest, EscapeClosesTheWindowAndTheShellIsTold) {
    auto& w = makeWindow();
    QSignalSpy appeared(&w, &SettingsViewController::aboutToAppear);
    QSignalSpy disappeared(&w, &SettingsViewController::didDisappear);
    w.show();
    settle();
    EXPECT_EQ(appeared.count(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(disappeared.count(), 1);
    w.show();
    settle();
    EXPECT_EQ(appeared.count(), 2);
}

TEST_F(SettingsWindowTest, BecomingActiveReadsLaunchAtLoginAgain) {
    auto& w = makeWindow();
    w.show();
    settle();
    EXPECT_FALSE(w.generalTab().autoLaunchCheckbox().isChecked());
    folder.write("autostart/vantor-calendar.desktop",
                 "[Desktop Entry]\nType=Application\nName=Vantor Calendar\nExec=/usr/bin/vantor-calendar\n");
    QSignalSpy becameKey(&w, &SettingsViewController::becameKey);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    settle();
    EXPECT_EQ(becameKey.count(), 1);
    EXPECT_TRUE(w.generalTab().autoLaunchCheckbox().isChecked());
}

TEST_F(SettingsWindowTest, TheAboutTabPlugsIntoItsPlace) {
    auto& w = makeWindow();
    auto about = std::make_unique<QWidget>();
    about->setFixedSize(300, 200);
    QWidget* shown = about.get();
    w.setAboutTab(std::move(about));
    w.selectTab(SettingsViewController::about);
    w.show();
    settle();
    EXPECT_EQ(&w.tabView(SettingsViewController::about), shown);
    EXPECT_EQ(w.preferredContentSize(), QSize(348, 248));
    EXPECT_EQ(w.toolbar().actions().size(), 3);
}

// Turns the mouse wheel one notch down over the widget's middle.
void wheelDown(QWidget& widget) {
    const QPointF middle = QRectF(widget.rect()).center();
    QWheelEvent wheel(middle, widget.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &wheel);
}

TEST_F(SettingsWindowTest, TheWheelOverAControlWithoutFocusScrollsThePageAndChangesNothing) {
    auto& w = makeWindow(QRect(0, 0, 1024, 400));
    w.show();
    settle();
    QScrollBar& page = *w.pageArea().verticalScrollBar();
    ASSERT_GT(page.maximum(), 0) << "the page scrolls on this screen";
    settings::GeneralSettingsViewController& general = w.generalTab();
    struct Case {
        const char* name;
        QWidget* control;
        std::function<int()> value;
    };
    const std::vector<Case> cases = {
        {"next item's length", &general.nextEventLengthSlider(),
         [&] { return general.nextEventLengthSlider().value(); }},
        {"calendar scaling", &general.calendarScalingSlider(), [&] { return general.calendarScalingSlider().value(); }},
        {"transparency", &general.transparencySlider(), [&] { return general.transparencySlider().value(); }},
        {"icon style", &general.iconStyleDropdown(), [&] { return general.iconStyleDropdown().currentIndex(); }},
        {"date style", &general.dateFormatDropdown(), [&] { return general.dateFormatDropdown().currentIndex(); }},
    };
    WriteCounter writes(sharedStore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.control->hasFocus());
        page.setValue(0);
        const int before = c.value();
        wheelDown(*c.control);
        wheelDown(*c.control);
        wheelDown(*c.control);
        settle();
        EXPECT_EQ(c.value(), before) << "the wheel changed the control";
        EXPECT_GT(page.value(), 0) << "the wheel did not scroll the page";
    }
    EXPECT_TRUE(writes.written.empty()) << writes.written.front();
}
} // namespace
} // namespace vantor::testing

namespace {

[[maybe_unused]] const bool applicationEnds = vantor::tests::endApplicationAfterTheTests();

} // namespace
