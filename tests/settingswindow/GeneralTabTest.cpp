// The General tab against the real settings store: each control shows the stored value,
// writes it when the user changes the control, and writes nothing at set-up or when the
// control is changed by code or the setting changes elsewhere.
#include <functional>
#include <string>

#include <QSignalSpy>
#include <QTest>

#include "settings/view/GeneralSettingsViewController.h"
#include "tests/settingswindow/WindowFixture.h"

namespace vantor::testing {
namespace {

using settings::GeneralSettingsViewController;
using Tab = GeneralSettingsViewController;

std::string onOff(bool on) { return on ? "on" : "off"; }

std::string join(const std::vector<int>& values) {
    std::string text;
    for (int value : values) {
        text += (text.empty() ? "" : ",") + std::to_string(value);
    }
    return text;
}

// A user's click on a button, as the pointer makes it.
void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center()); }

// A user's move of a slider by one tick to the right.
void stepRight(QAbstractSlider& slider) { slider.triggerAction(QAbstractSlider::SliderSingleStepAdd); }

// A user's pick in a pop-up, as the pop-up reports it.
void pick(QComboBox& box, int index) {
    box.setCurrentIndex(index);
    emit box.activated(index);
}

struct ControlCase {
    std::string name;
    std::function<void(const UserDefaults&)> store; // the stored value before the tab is made
    std::function<std::string(const Tab&)> shown;   // what the control shows
    std::string expectedShown;
    std::function<void(const Tab&)> changeByCode; // a change that is not the user's
    std::function<void(const Tab&)> changeByUser;
    std::function<std::string(const UserDefaults&)> stored; // the stored value afterwards
    std::string expectedStored;
};

std::ostream& operator<<(std::ostream& out, const ControlCase& c) { return out << c.name; }

ControlCase checkboxCase(std::string name, controls::Checkbox& (Tab::*control)() const,
                         const StoredProperty<settingCodec::Boolean> UserDefaults::*property, bool stored) {
    return {std::move(name),
            [property, stored](const UserDefaults& d) { (d.*property).set(stored); },
            [control](const Tab& tab) { return onOff((tab.*control)().isChecked()); },
            onOff(stored),
            [control](const Tab& tab) { (tab.*control)().setChecked(!(tab.*control)().isChecked()); },
            [control](const Tab& tab) { click((tab.*control)()); },
            [property](const UserDefaults& d) { return onOff((d.*property).get()); },
            onOff(!stored)};
}

std::vector<ControlCase> controlCases() {
    return {
        checkboxCase("ShowIconWhileDateShown", &Tab::showMenuBarIconCheckbox, &UserDefaults::statusItemIconEnabled,
                     false),
        checkboxCase("ShowDate", &Tab::showMenuBarDateCheckbox, &UserDefaults::statusItemDateEnabled, false),
        checkboxCase("ShowBackground", &Tab::showMenuBarBackgroundCheckbox, &UserDefaults::statusItemBackgroundEnabled,
                     true),
        checkboxCase("ShowNextEvent", &Tab::showNextEventCheckbox, &UserDefaults::showEventStatusItem, true),
        checkboxCase("DetectNotch", &Tab::nextEventDetectNotchCheckbox, &UserDefaults::eventStatusItemDetectNotch,
                     false),
        checkboxCase("ShowWeekNumbers", &Tab::showWeekNumbersCheckbox, &UserDefaults::showWeekNumbers, true),
        checkboxCase("ShowDeclinedEvents", &Tab::showDeclinedEventsCheckbox, &UserDefaults::showDeclinedEvents, true),
        checkboxCase("PreserveSelectedDate", &Tab::preserveSelectedDateCheckbox, &UserDefaults::preserveSelectedDate,
                     true),
        {"IconStylePopUp", [](const UserDefaults& d) { d.statusItemIconStyle.set("date"); },
         [](const Tab& tab) { return std::to_string(tab.iconStyleDropdown().currentIndex()); }, "1",
         [](const Tab& tab) { tab.iconStyleDropdown().setCurrentIndex(2); },
         [](const Tab& tab) { pick(tab.iconStyleDropdown(), 2); },
         [](const UserDefaults& d) { return d.statusItemIconStyle.get(); }, "dayOfWeek"},
        {"DateStylePopUp", [](const UserDefaults& d) { d.statusItemDateStyle.set(3); },
         [](const Tab& tab) { return tab.dateFormatDropdown().currentText().toStdString(); }, "March 5, 2024",
         [](const Tab& tab) { tab.dateFormatDropdown().setCurrentIndex(0); },
         [](const Tab& tab) { pick(tab.dateFormatDropdown(), 0); },
         [](const UserDefaults& d) { return std::to_string(d.statusItemDateStyle.get()); }, "1"},
        {"DateStylePopUpCustomEntry", [](const UserDefaults& d) { d.statusItemDateStyle.set(2); },
         [](const Tab& tab) { return tab.dateFormatDropdown().currentText().toStdString(); }, "Mar 5, 2024",
         [](const Tab& tab) { tab.dateFormatDropdown().setCurrentIndex(tab.dateFormatDropdown().count() - 1); },
         [](const Tab& tab) { pick(tab.dateFormatDropdown(), tab.dateFormatDropdown().count() - 1); },
         [](const UserDefaults& d) { return std::to_string(d.statusItemDateStyle.get()); }, "0"},
        {"CustomDateFormatField", [](const UserDefaults& d) { d.statusItemDateFormat.set("E d"); },
         [](const Tab& tab) { return tab.dateFormatTextField().text().toStdString(); }, "E d",
         [](const Tab& tab) { tab.dateFormatTextField().setText("yyyy"); },
         [](const Tab& tab) {
             tab.dateFormatTextField().setText("E d");
             tab.dateFormatTextField().setCursorPosition(3);
             QTest::keyClicks(&tab.dateFormatTextField(), " MMM");
         },
         [](const UserDefaults& d) { return d.statusItemDateFormat.get(); }, "E d MMM"},
        {"RangeStepper", [](const UserDefaults& d) { d.eventStatusItemCheckRange.set(12); },
         [](const Tab& tab) {
             return std::to_string(tab.nextEventRangeStepper().value()) + " " +
                    tab.nextEventRangeLabel().text().toStdString();
         },
         "12 in 12h", [](const Tab& tab) { tab.nextEventRangeStepper().setValue(3); },
         [](const Tab& tab) { click(tab.nextEventRangeStepper().upButton()); },
         [](const UserDefaults& d) { return std::to_string(d.eventStatusItemCheckRange.get()); }, "13"},
        {"LengthSlider", [](const UserDefaults& d) { d.eventStatusItemLength.set(22); },
         [](const Tab& tab) { return std::to_string(tab.nextEventLengthSlider().value()); }, "3",
         [](const Tab& tab) { tab.nextEventLengthSlider().setValue(0); },
         [](const Tab& tab) { stepRight(tab.nextEventLengthSlider()); },
         [](const UserDefaults& d) { return std::to_string(d.eventStatusItemLength.get()); }, "26"},
        {"ScalingSlider", [](const UserDefaults& d) { d.calendarScaling.set(1.1); },
         [](const Tab& tab) { return std::to_string(tab.calendarScalingSlider().value()); }, "2",
         [](const Tab& tab) { tab.calendarScalingSlider().setValue(4); },
         [](const Tab& tab) { stepRight(tab.calendarScalingSlider()); },
         [](const UserDefaults& d) { return std::to_string(d.calendarScaling.get()).substr(0, 4); }, "1.15"},
        {"WeekdayButtonSwitchedOff",
         [](const UserDefaults& d) {
             d.highlightedWeekdays.set({6, 0});
         },
         [](const Tab& tab) { return onOff(tab.weekdayButtons().at(0)->isChecked()); }, // Sunday comes first in en_US
         "on", [](const Tab& tab) { tab.weekdayButtons().at(0)->setChecked(false); },
         [](const Tab& tab) { click(*tab.weekdayButtons().at(0)); },
         [](const UserDefaults& d) { return join(d.highlightedWeekdays.get()); }, "6"},
        {"WeekdayButtonSwitchedOnAppends",
         [](const UserDefaults& d) {
             d.highlightedWeekdays.set({6, 0});
         },
         [](const Tab& tab) { return onOff(tab.weekdayButtons().at(3)->isChecked()); }, "off",
         [](const Tab& tab) { tab.weekdayButtons().at(3)->setChecked(true); },
         [](const Tab& tab) { click(*tab.weekdayButtons().at(3)); },
         [](const UserDefaults& d) { return join(d.highlightedWeekdays.get()); }, "6,0,3"},
        {"FadeRadio", [](const UserDefaults& d) { d.showPastEvents.set(false); },
         [](const Tab& tab) {
             return onOff(tab.fadePastEventsRadio().isChecked()) + onOff(tab.hidePastEventsRadio().isChecked());
         },
         "offon", [](const Tab& tab) { tab.fadePastEventsRadio().setChecked(true); },
         [](const Tab& tab) { click(tab.fadePastEventsRadio()); },
         [](const UserDefaults& d) { return onOff(d.showPastEvents.get()); }, "on"},
        {"HideRadio", [](const UserDefaults& d) { d.showPastEvents.set(true); },
         [](const Tab& tab) {
             return onOff(tab.fadePastEventsRadio().isChecked()) + onOff(tab.hidePastEventsRadio().isChecked());
         },
         "onoff", [](const Tab& tab) { tab.hidePastEventsRadio().setChecked(true); },
         [](const Tab& tab) { click(tab.hidePastEventsRadio()); },
         [](const UserDefaults& d) { return onOff(d.showPastEvents.get()); }, "off"},
        {"TransparencySlider", [](const UserDefaults& d) { d.transparencyLevel.set(3); },
         [](const Tab& tab) { return std::to_string(tab.transparencySlider().value()); }, "3",
         [](const Tab& tab) { tab.transparencySlider().setValue(0); },
         [](const Tab& tab) { stepRight(tab.transparencySlider()); },
         [](const UserDefaults& d) { return std::to_string(d.transparencyLevel.get()); }, "4"},
    };
}

class GeneralTabControlTest : public SettingsWindowFixture, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(GeneralTabControlTest, ShowsTheStoredValueAndWritesOnlyOnTheUsersChange) {
    const ControlCase& c = GetParam();
    c.store(defaults);
    WriteCounter writes(sharedStore);

    GeneralSettingsViewController tab(*viewModel);
    tab.show();
    settle();
    EXPECT_EQ(writes.written, std::vector<std::string>{}) << "written at set-up";
    EXPECT_EQ(c.shown(tab), c.expectedShown);

    c.changeByCode(tab);
    settle();
    EXPECT_EQ(writes.written, std::vector<std::string>{}) << "written on a change by code";

    c.store(defaults); // written again elsewhere: the control follows and writes nothing back
    settle();
    EXPECT_EQ(writes.written.size(), 1u) << "the control wrote back what it was shown";
    EXPECT_EQ(c.shown(tab), c.expectedShown);
    writes.written.clear();

    c.changeByUser(tab);
    settle();
    EXPECT_FALSE(writes.written.empty()) << "the user's change was not written";
    EXPECT_EQ(c.stored(defaults), c.expectedStored);
}

INSTANTIATE_TEST_SUITE_P(EveryControl, GeneralTabControlTest, ::testing::ValuesIn(controlCases()),
                         [](const ::testing::TestParamInfo<ControlCase>& row) { return row.param.name; });

using GeneralTabTest = SettingsWindowFixture;

// The keyboard: Tab walks every control in reading order, and each is changed with its keys.
TEST_F(GeneralTabTest, TabReachesEveryControlInReadingOrderAndKeysChangeThem) {
    defaults.showEventStatusItem.set(true);
    GeneralSettingsViewController tab(*viewModel);
    tab.show();
    settle();
    std::vector<const QWidget*> expected{
        &tab.autoLaunchCheckbox(),        &tab.showMenuBarIconCheckbox(),      &tab.iconStyleDropdown(),
        &tab.showMenuBarDateCheckbox(),   &tab.dateFormatDropdown(),           &tab.showMenuBarBackgroundCheckbox(),
        &tab.shortcutRecorder().editor(), &tab.showNextEventCheckbox(),        &tab.nextEventRangeStepper(),
        &tab.nextEventLengthSlider(),     &tab.nextEventDetectNotchCheckbox(), &tab.calendarScalingSlider()};
    if (!tab.shortcutRecorder().editor().isEnabled()) { // no shortcuts package here: the field is off
        std::erase(expected, &tab.shortcutRecorder().editor());
    }
    for (const QPushButton* day : tab.weekdayButtons()) {
        expected.push_back(day);
    }
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             &tab.showWeekNumbersCheckbox(), &tab.showDeclinedEventsCheckbox(), &tab.preserveSelectedDateCheckbox(),
             &tab.fadePastEventsRadio(), &tab.hidePastEventsRadio(), &tab.transparencySlider()}) {
        expected.push_back(control);
    }
    // The controls Tab stops at, in the order of the focus chain.
    std::vector<const QWidget*> reached;
    for (QWidget* chained = tab.nextInFocusChain(); chained != &tab; chained = chained->nextInFocusChain()) {
        // The shortcut field's own line edit stands for the field.
        QWidget* const next =
            chained->parentWidget() == &tab.shortcutRecorder().editor() ? chained->parentWidget() : chained;
        if ((next == chained || reached.empty() || reached.back() != next) &&
            ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isVisibleTo(&tab) && next->isEnabled() &&
             std::find(expected.begin(), expected.end(), next) != expected.end())) {
            reached.push_back(next);
        }
    }
    EXPECT_EQ(reached, expected);

    const auto key = [](QWidget& control, Qt::Key pressed, const QString& text = QString()) {
        QTest::keyClick(&control, pressed, Qt::NoModifier);
        (void)text;
        settle();
    };
    const bool shown = defaults.statusItemDateEnabled.get();
    key(tab.showMenuBarDateCheckbox(), Qt::Key_Space);
    EXPECT_EQ(defaults.statusItemDateEnabled.get(), !shown) << "Space switches a checkbox";
    const int transparency = defaults.transparencyLevel.get();
    key(tab.transparencySlider(), transparency < 5 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_NE(defaults.transparencyLevel.get(), transparency) << "an arrow moves a slider";
    const int range = defaults.eventStatusItemCheckRange.get();
    key(tab.nextEventRangeStepper(), range < 24 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(defaults.eventStatusItemCheckRange.get(), range) << "an arrow steps the stepper";
    const bool fade = defaults.showPastEvents.get();
    key(fade ? static_cast<QWidget&>(tab.hidePastEventsRadio()) : tab.fadePastEventsRadio(), Qt::Key_Space);
    EXPECT_EQ(defaults.showPastEvents.get(), !fade) << "Space chooses a radio button";
    const std::vector<int> weekdays = defaults.highlightedWeekdays.get();
    key(*tab.weekdayButtons().at(2), Qt::Key_Space);
    EXPECT_NE(defaults.highlightedWeekdays.get(), weekdays) << "Space switches a weekday";
}

TEST_F(GeneralTabTest, TheRangeStepperAtItsStoredValueDoesNotWriteAtSetUp) {
    // Nothing stored: the default range is shown and not written into the file.
    WriteCounter writes(sharedStore);
    GeneralSettingsViewController tab(*viewModel);
    settle();
    EXPECT_EQ(tab.nextEventRangeStepper().value(), defaults.eventStatusItemCheckRange.get());
    EXPECT_EQ(writes.written, std::vector<std::string>{});
    const std::string file = std::filesystem::exists(store.path()) ? test::readFile(store.path()) : std::string();
    EXPECT_EQ(file.find("event_status_item_check_range"), std::string::npos);
}

TEST_F(GeneralTabTest, TheRangeStepperStopsAtTwentyFourWithoutWrapping) {
    defaults.eventStatusItemCheckRange.set(24);
    GeneralSettingsViewController tab(*viewModel);
    settle();
    click(tab.nextEventRangeStepper().upButton());
    settle();
    EXPECT_EQ(defaults.eventStatusItemCheckRange.get(), 24);
    click(tab.nextEventRangeStepper().downButton());
    settle();
    EXPECT_EQ(defaults.eventStatusItemCheckRange.get(), 23);
}

TEST_F(GeneralTabTest, RebuildingThePopUpsOptionsWritesNoStyle) {
    defaults.statusItemDateStyle.set(4);
    defaults.statusItemIconStyle.set("dayOfWeek");
    GeneralSettingsViewController tab(*viewModel);
    settle();
    pick(tab.dateFormatDropdown(), 1); // the user picks a style, then the day and the locale change
    settle();
    const auto picked = defaults.statusItemDateStyle.get();
    WriteCounter writes(sharedStore);
    dateProvider->set(march5() + std::chrono::hours(24 * 30));
    notificationCenter.post({notifications::calendarDayChanged});
    dateProvider->set(Calendar::forLocale("de_DE", TimeZone{"Europe/Berlin"}));
    notificationCenter.post({notifications::currentLocaleDidChange});
    settle();
    EXPECT_EQ(writes.written, std::vector<std::string>{});
    EXPECT_EQ(defaults.statusItemDateStyle.get(), picked);
    EXPECT_EQ(defaults.statusItemIconStyle.get(), "dayOfWeek");
}

TEST_F(GeneralTabTest, TheIconStaysOnWhileTheDateIsOff) {
    defaults.statusItemDateEnabled.set(false);
    defaults.statusItemIconEnabled.set(true);
    GeneralSettingsViewController tab(*viewModel);
    settle();
    ASSERT_TRUE(tab.showMenuBarIconCheckbox().isChecked());
    click(tab.showMenuBarIconCheckbox());
    settle();
    EXPECT_FALSE(defaults.statusItemIconEnabled.get());
    EXPECT_TRUE(tab.showMenuBarIconCheckbox().isChecked()) << "the icon is forced while the date is off";
}

TEST_F(GeneralTabTest, ChoosingTheCustomEntryShowsTheFieldWithTheFocus) {
    defaults.statusItemDateStyle.set(1);
    GeneralSettingsViewController tab(*viewModel);
    tab.show();
    tab.activateWindow();
    settle();
    EXPECT_TRUE(tab.dateFormatTextField().isHidden());
    pick(tab.dateFormatDropdown(), tab.dateFormatDropdown().count() - 1);
    settle();
    EXPECT_FALSE(tab.dateFormatTextField().isHidden());
    EXPECT_TRUE(tab.dateFormatTextField().hasFocus());
    pick(tab.dateFormatDropdown(), 0);
    settle();
    EXPECT_TRUE(tab.dateFormatTextField().isHidden());
}

TEST_F(GeneralTabTest, AStoredStyleOutsideTheRangeSelectsTheCustomEntry) {
    defaults.statusItemDateStyle.set(7);
    GeneralSettingsViewController tab(*viewModel);
    settle();
    EXPECT_EQ(tab.dateFormatDropdown().currentIndex(), tab.dateFormatDropdown().count() - 1);
    EXPECT_FALSE(tab.dateFormatTextField().isHidden());
}

TEST_F(GeneralTabTest, TogglingAWeekdayKeepsTheButtonsALocaleChangeRemakesThem) {
    GeneralSettingsViewController tab(*viewModel);
    settle();
    const auto before = tab.weekdayButtons();
    ASSERT_EQ(before.size(), 7u);
    EXPECT_EQ(before.front()->text(), "S");
    click(*before.at(2));
    settle();
    EXPECT_EQ(tab.weekdayButtons(), before);
    dateProvider->set(Calendar::forLocale("de_DE", TimeZone{"Europe/Berlin"}));
    notificationCenter.post({notifications::currentLocaleDidChange});
    settle();
    const auto after = tab.weekdayButtons();
    ASSERT_EQ(after.size(), 7u);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.front()->text(), "M"); // Monday first in Germany
}

TEST_F(GeneralTabTest, LaunchAtLoginWritesTheAutostartEntryOnTheUsersClickOnly) {
    GeneralSettingsViewController tab(*viewModel);
    settle();
    const auto entry = folder.path() / "autostart" / "vantor-calendar.desktop";
    EXPECT_FALSE(tab.autoLaunchCheckbox().isChecked());
    EXPECT_FALSE(std::filesystem::exists(entry));
    click(tab.autoLaunchCheckbox());
    settle();
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(tab.autoLaunchCheckbox().isChecked());
    std::filesystem::remove(entry); // switched off in the desktop's own settings
    autoLauncher->refresh();
    settle();
    EXPECT_FALSE(tab.autoLaunchCheckbox().isChecked());
}

TEST_F(GeneralTabTest, SectionsAreTitledInOrder) {
    GeneralSettingsViewController tab(*viewModel);
    settle();
    std::vector<std::string> titles;
    for (auto* label : tab.findChildren<QLabel*>()) {
        if (label->font().weight() == QFont::DemiBold && label->font().pixelSize() == 13) {
            titles.push_back(label->text().toStdString());
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Menu Bar", "Next Event", "Calendar", "Events", "Transparency"}));
}

} // namespace
} // namespace vantor::testing
