#pragma once

#include <utility>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>

#include "controls/Checkbox.h"
#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "settings/model/SettingsViewModel.h"
#include "settings/view/ShortcutRecorder.h"
#include "settings/view/Stepper.h"

namespace vantor {
class GlobalShortcuts;
}

namespace vantor::settings {

// The tick values the sliders can take, spread evenly over the setting's range; a stored
// value between two ticks shows at the nearest.
namespace ticks {
inline constexpr int lengthSteps = 5;  // 6 ticks: 10, 14, ..., 30
inline constexpr int scalingSteps = 4; // 5 ticks: 1.0, 1.05, ..., 1.2
int lengthAt(int position, std::pair<int, int> range);
int lengthPosition(int length, std::pair<int, int> range);
double scalingAt(int position, std::pair<double, double> range);
int scalingPosition(double scaling, std::pair<double, double> range);
} // namespace ticks

// The General tab: every setting of the settings view model in five titled sections (Menu
// Bar, Next Event, Calendar, Events, Transparency). Each control shows its setting and
// writes it at once when the user changes the control, and only then: neither building
// the tab, nor a setting changing elsewhere, nor a pop-up's options being made again
// writes anything. The global shortcut is recorded through `shortcuts` (the recorder is
// disabled without it).
class GeneralSettingsViewController final : public QWidget {
public:
    static constexpr const char* mainPopoverShortcutName = "showMainPopover";

    explicit GeneralSettingsViewController(const SettingsViewModel& viewModel, GlobalShortcuts* shortcuts = nullptr,
                                           QWidget* parent = nullptr);

    // The controls, for the window and for tests.
    controls::Checkbox& autoLaunchCheckbox() const { return *autoLaunchCheckbox_; }
    controls::Checkbox& showMenuBarIconCheckbox() const { return *showMenuBarIconCheckbox_; }
    controls::Checkbox& showMenuBarDateCheckbox() const { return *showMenuBarDateCheckbox_; }
    controls::Checkbox& showMenuBarBackgroundCheckbox() const { return *showMenuBarBackgroundCheckbox_; }
    QComboBox& iconStyleDropdown() const { return *iconStyleDropdown_; }
    QComboBox& dateFormatDropdown() const { return *dateFormatDropdown_; }
    QLineEdit& dateFormatTextField() const { return *dateFormatTextField_; }
    ShortcutRecorder& shortcutRecorder() const { return *shortcutRecorder_; }
    controls::Checkbox& showNextEventCheckbox() const { return *showNextEventCheckbox_; }
    Stepper& nextEventRangeStepper() const { return *nextEventRangeStepper_; }
    controls::Label& nextEventRangeLabel() const { return *nextEventRangeLabel_; }
    QSlider& nextEventLengthSlider() const { return *nextEventLengthSlider_; }
    controls::Checkbox& nextEventDetectNotchCheckbox() const { return *nextEventDetectNotchCheckbox_; }
    QSlider& calendarScalingSlider() const { return *calendarScalingSlider_; }
    // The seven weekday buttons, in the calendar's order from its first weekday.
    std::vector<QPushButton*> weekdayButtons() const;
    controls::Checkbox& showWeekNumbersCheckbox() const { return *showWeekNumbersCheckbox_; }
    controls::Checkbox& showDeclinedEventsCheckbox() const { return *showDeclinedEventsCheckbox_; }
    controls::ImageButton& showDeclinedEventsTooltip() const { return *showDeclinedEventsTooltip_; }
    controls::Checkbox& preserveSelectedDateCheckbox() const { return *preserveSelectedDateCheckbox_; }
    QRadioButton& fadePastEventsRadio() const { return *fadePastEventsRadio_; }
    QRadioButton& hidePastEventsRadio() const { return *hidePastEventsRadio_; }
    QSlider& transparencySlider() const { return *transparencySlider_; }

private:
    QWidget* makeMenuBarContent();
    QWidget* makeNextEventContent();
    QWidget* makeCalendarContent();
    QWidget* makeEventsContent();
    QWidget* makeDeclinedEventsTooltip();
    static QWidget* makeSection(const std::string& title, QWidget* content);

    void setUpMenuBarBindings();
    void setUpIconStyleBindings();
    void setUpDateFormatBindings();
    void setUpNextEventBindings();
    void setUpCalendarBindings();
    void setUpWeekdayButtons();
    // Tab walks the controls in reading order (the weekday buttons are made later than the rest).
    void orderTabs();
    QPushButton* makeWeekdayButton(const WeekDay& day);
    void setUpEventsBindings();
    void setUpTransparencyBindings();

    const SettingsViewModel& viewModel_;
    // The options the pop-ups show now: a pick of the user is looked up here.
    std::vector<IconStyleOption> iconStyleOptions_;
    std::vector<DateFormatOption> dateFormatOptions_;
    controls::Checkbox* autoLaunchCheckbox_;
    controls::Checkbox* showMenuBarIconCheckbox_;
    controls::Checkbox* showMenuBarDateCheckbox_;
    controls::Checkbox* showMenuBarBackgroundCheckbox_;
    QComboBox* iconStyleDropdown_;
    QComboBox* dateFormatDropdown_;
    QLineEdit* dateFormatTextField_;
    ShortcutRecorder* shortcutRecorder_;
    controls::Checkbox* showNextEventCheckbox_;
    Stepper* nextEventRangeStepper_;
    controls::Label* nextEventRangeLabel_;
    QSlider* nextEventLengthSlider_;
    controls::Checkbox* nextEventDetectNotchCheckbox_;
    QSlider* calendarScalingSlider_;
    QWidget* highlightedWeekdaysArea_;
    QHBoxLayout* highlightedWeekdaysButtons_;
    controls::Checkbox* showWeekNumbersCheckbox_;
    controls::Checkbox* showDeclinedEventsCheckbox_;
    controls::ImageButton* showDeclinedEventsTooltip_ = nullptr;
    controls::Checkbox* preserveSelectedDateCheckbox_;
    QRadioButton* fadePastEventsRadio_;
    QRadioButton* hidePastEventsRadio_;
    QSlider* transparencySlider_;
};

} // namespace vantor::settings
