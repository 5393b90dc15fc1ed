// The calendar picker view over a real calendar folder with two accounts.
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "core/calendar/CalendarServiceProvider.h"
#include "platform/rx/qt/MainScheduler.h"
#include "settings/view/CalendarPickerViewController.h"
#include "tests/calendar/ServiceFixture.h"
#include "tests/settingswindow/WindowFixture.h"

namespace vantor::testing {
namespace {

using settings::CalendarPickerConfiguration;
using settings::CalendarPickerViewController;

void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center()); }

std::vector<std::string> texts(const std::vector<controls::Checkbox*>& boxes) {
    std::vector<std::string> result;
    for (auto* box : boxes) {
        result.push_back(box->text().toStdString());
    }
    return result;
}

std::vector<std::string> onOff(const std::vector<controls::Checkbox*>& boxes) {
    std::vector<std::string> result;
    for (auto* box : boxes) {
        result.push_back(box->isChecked() ? "on" : "off");
    }
    return result;
}

// A calendar folder in the vdir layout: <account>/<calendar>/ with its name and colour.
void writeCalendar(const test::TemporaryFolder& folder, const std::string& account, const std::string& calendar,
                   const std::string& displayName, const std::string& color) {
    folder.write("calendars/" + account + "/" + calendar + "/displayname", displayName);
    folder.write("calendars/" + account + "/" + calendar + "/color", color);
}

// Two accounts: "Work" and "<i>home" (a folder name that looks like markup), the latter
// first when sorted by lowercased name.
class CalendarPickerViewTest : public ::testing::Test {
protected:
    explicit CalendarPickerViewTest(int extraCalendars = 0) {
        vantor::tests::qtApp();
        writeCalendar(folder, "Work", "team", "Team & <b>Ops</b>", "#CC3333");
        writeCalendar(folder, "Work", "alpha", "alpha", "#33CC33");
        writeCalendar(folder, "<i>home", "family", "Family", "#3333CC");
        for (int n = 0; n < extraCalendars; ++n) {
            writeCalendar(folder, "Many", "c" + std::to_string(100 + n), "Calendar " + std::to_string(100 + n),
                          "#888888");
        }
        service = std::make_unique<ServiceFixture>(folder.path() / "calendars");
    }
    ~CalendarPickerViewTest() override {
        views.clear();
        pickerViewModel.reset();
        service.reset();
    }

    CalendarPickerViewController& makeView(CalendarPickerConfiguration configuration,
                                           CalendarPickerViewController::AvailableHeight height = {}) {
        if (!pickerViewModel) {
            pickerViewModel = std::make_unique<CalendarPickerViewModel>(
                service->service(), UserDefaults(sharedSettingsStore), rx::MainScheduler::instance());
        }
        views.push_back(std::make_unique<CalendarPickerViewController>(*pickerViewModel, configuration, height));
        auto& view = *views.back();
        service->service()->requestAccess();
        EXPECT_TRUE(QTest::qWaitFor([&view] { return !view.calendarCheckboxes().empty(); }, 10000));
        settle();
        return view;
    }

    test::TemporaryFolder folder;
    std::unique_ptr<ServiceFixture> service;
    std::shared_ptr<SettingsStore> sharedSettingsStore =
        std::make_shared<SettingsStore>(folder.path() / "settings.json");
    SettingsStore& settingsStore = *sharedSettingsStore;
    UserDefaults defaults{sharedSettingsStore};
    std::unique_ptr<CalendarPickerViewModel> pickerViewModel;
    std::vector<std::unique_ptr<CalendarPickerViewController>> views;
};

TEST_F(CalendarPickerViewTest, GroupsByAccountInLowercasedOrderWithNamesAsPlainText) {
    auto& view = makeView(CalendarPickerConfiguration::settings);
    const auto content = view.contentViews();
    ASSERT_EQ(content.size(), 4u); // header and column for each account
    auto* home = qobject_cast<QLabel*>(content[0]);
    auto* work = qobject_cast<QLabel*>(content[2]);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(home->text(), "<i>home");
    EXPECT_EQ(home->textFormat(), Qt::PlainText);
    EXPECT_EQ(work->text(), "Work");
    // "&" is doubled so that the button shows it rather than taking it for a mnemonic.
    EXPECT_EQ(texts(view.calendarCheckboxes()), (std::vector<std::string>{"Family", "alpha", "Team && <b>Ops</b>"}));
    EXPECT_EQ(onOff(view.calendarCheckboxes()), (std::vector<std::string>{"on", "on", "on"}));
    EXPECT_TRUE(view.nextEventToggles().empty()) << "no next-event toggles while the next-event item is off";
    saveRender(view, "picker-settings-two-accounts");
}

TEST_F(CalendarPickerViewTest, AClickStoresTheExplicitListAndTheCheckboxFollowsIt) {
    auto& view = makeView(CalendarPickerConfiguration::settings);
    click(*view.calendarCheckboxes().at(1)); // alpha
    settle();
    const auto stored = defaults.enabledCalendars.get();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), 2u);
    EXPECT_EQ(onOff(view.calendarCheckboxes()), (std::vector<std::string>{"on", "off", "on"}));
    click(*view.calendarCheckboxes().at(1));
    settle();
    EXPECT_EQ(defaults.enabledCalendars.get()->size(), 3u);
    EXPECT_EQ(onOff(view.calendarCheckboxes()), (std::vector<std::string>{"on", "on", "on"}));
}

TEST_F(CalendarPickerViewTest, TheNextEventSwitchAddsTheTogglesInBothHosts) {
    auto& settingsView = makeView(CalendarPickerConfiguration::settings);
    auto& pickerView = makeView(CalendarPickerConfiguration::picker);
    defaults.showEventStatusItem.set(true);
    settle();
    ASSERT_EQ(settingsView.nextEventToggles().size(), 3u);
    ASSERT_EQ(pickerView.nextEventToggles().size(), 3u);
    EXPECT_TRUE(settingsView.nextEventToggles().at(0)->isChecked());
    click(*settingsView.nextEventToggles().at(0)); // Family no longer feeds the next-event items
    settle();
    EXPECT_FALSE(settingsView.nextEventToggles().at(0)->isChecked());
    EXPECT_FALSE(pickerView.nextEventToggles().at(0)->isChecked());
    EXPECT_EQ(defaults.nextEventCalendars.get()->size(), 2u);
    EXPECT_FALSE(defaults.enabledCalendars.get().has_value()) << "the other list is left alone";
    saveRender(pickerView, "picker-submenu-with-toggles");
    defaults.showEventStatusItem.set(false);
    settle();
    EXPECT_TRUE(settingsView.nextEventToggles().empty());
}

TEST_F(CalendarPickerViewTest, TabReachesEachCalendarsControlsInOrderAndSpaceSwitchesThem) {
    auto& view = makeView(CalendarPickerConfiguration::settings);
    defaults.showEventStatusItem.set(true);
    settle();
    view.show();
    settle();
    std::vector<const QWidget*> expected;
    for (std::size_t row = 0; row < view.calendarCheckboxes().size(); ++row) {
        expected.push_back(view.calendarCheckboxes().at(row));
        expected.push_back(view.nextEventToggles().at(row));
    }
    std::vector<const QWidget*> reached;
    for (QWidget* next = view.nextInFocusChain(); next != &view; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isVisibleTo(&view)) {
            reached.push_back(next);
        }
    }
    EXPECT_EQ(reached, expected);

    QTest::keyClick(view.calendarCheckboxes().at(1), Qt::Key_Space);
    settle();
    ASSERT_TRUE(defaults.enabledCalendars.get().has_value()) << "Space switched no calendar";
    EXPECT_EQ(defaults.enabledCalendars.get()->size(), 2u);
    QTest::keyClick(view.nextEventToggles().at(0), Qt::Key_Space);
    settle();
    ASSERT_TRUE(defaults.nextEventCalendars.get().has_value()) << "Space switched no next-event toggle";
    EXPECT_EQ(defaults.nextEventCalendars.get()->size(), 2u);
}

TEST_F(CalendarPickerViewTest, ThePickerLayoutKeepsItsMargins) {
    auto& view = makeView(CalendarPickerConfiguration::picker);
    view.resize(view.sizeHint());
    view.show();
    settle();
    const QRect area = view.scrollArea().geometry();
    EXPECT_EQ(area.left(), 16);
    EXPECT_EQ(area.top(), 16);
    EXPECT_EQ(view.width() - area.right() - 1, 20);
    EXPECT_EQ(view.height() - area.bottom() - 1, 16);
    EXPECT_EQ(view.scrollArea().height(), view.contentView().sizeHint().height()) << "short lists do not scroll";
}

class LongCalendarListTest : public CalendarPickerViewTest {
protected:
    LongCalendarListTest() : CalendarPickerViewTest(40) {}
};

TEST_F(LongCalendarListTest, TheSettingsLayoutStopsAt600AndScrolls) {
    auto& view = makeView(CalendarPickerConfiguration::settings);
    ASSERT_EQ(view.calendarCheckboxes().size(), 43u);
    EXPECT_GT(view.contentView().sizeHint().height(), 600);
    EXPECT_EQ(view.sizeHint().height(), 600);
    view.resize(view.sizeHint());
    view.show();
    settle();
    EXPECT_GT(view.scrollArea().verticalScrollBar()->maximum(), 0);
    saveRender(view, "picker-settings-long-list");
}

TEST_F(LongCalendarListTest, TheSubmenuLayoutStopsBeforeTheScreenEnds) {
    auto& view = makeView(CalendarPickerConfiguration::picker, [] { return 768; });
    EXPECT_GT(view.contentView().sizeHint().height(), 768);
    EXPECT_LE(view.sizeHint().height(), 768);
    view.resize(view.sizeHint());
    view.show();
    settle();
    EXPECT_GT(view.scrollArea().verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace vantor::testing
