#include "settings/view/GeneralSettingsViewController.h"

#include <algorithm>
#include <cmath>

#include <QButtonGroup>
#include <QFontDatabase>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include "controls/Fonts.h"
#include "controls/Layout.h"
#include "controls/Palette.h"
#include "controls/Spacers.h"
#include "controls/SymbolImages.h"
#include "controls/Tint.h"
#include "core/text/LocalizedTexts.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"
#include "platform/rx/qt/ControlEvents.h"
#include "platform/rx/qt/TwoWayBinding.h"

namespace vantor::settings {

using rx::qt::bindCheckbox;
using rx::qt::bindUserChanges;

namespace ticks {

int lengthAt(int position, std::pair<int, int> range) {
    return range.first + (range.second - range.first) * std::clamp(position, 0, lengthSteps) / lengthSteps;
}
int lengthPosition(int length, std::pair<int, int> range) {
    const double step = static_cast<double>(range.second - range.first) / lengthSteps;
    return std::clamp(static_cast<int>(std::lround((length - range.first) / step)), 0, lengthSteps);
}
double scalingAt(int position, std::pair<double, double> range) {
    return range.first + (range.second - range.first) * std::clamp(position, 0, scalingSteps) / scalingSteps;
}
int scalingPosition(double scaling, std::pair<double, double> range) {
    if (!std::isfinite(scaling)) {
        return 0;
    }
    const double step = (range.second - range.first) / scalingSteps;
    return std::clamp(static_cast<int>(std::lround((scaling - range.first) / step)), 0, scalingSteps);
}

} // namespace ticks

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The one-pixel line under a section's title, in the dimmed text colour of the theme in use.
class SeparatorLine final : public QWidget {
public:
    SeparatorLine() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), controls::systemColor(controls::SystemColor::tertiaryLabel));
    }
};

QSlider* makeSlider(int maximum) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setFocusPolicy(Qt::TabFocus); // Tab reaches it, a click does not take the focus
    return slider;
}

controls::Checkbox* makeCheckbox(const std::string& title) { return new controls::Checkbox(qs(title)); }

QLabel* makeSymbolView(const QImage& symbol, int side) {
    auto* view = new QLabel;
    const QImage image = controls::tinted(symbol, controls::systemColor(controls::SystemColor::label));
    view->setPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return view;
}

// A widget holding the views in a box layout without margins.
template <class Box>
QWidget* stackOf(std::initializer_list<QWidget*> views, int spacing = -1) {
    auto* stack = new QWidget;
    auto* layout = new Box(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0) {
        layout->setSpacing(spacing);
    }
    for (QWidget* view : views) {
        layout->addWidget(view);
    }
    return stack;
}

QWidget* makeFlexibleEmptyView() {
    auto* view = new QWidget;
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    view->setMinimumSize(0, 0);
    return view;
}

} // namespace

GeneralSettingsViewController::GeneralSettingsViewController(const SettingsViewModel& viewModel,
                                                             GlobalShortcuts* shortcuts, QWidget* parent) :
      QWidget(parent),
      viewModel_(viewModel), autoLaunchCheckbox_(makeCheckbox(texts::settingsMenuBarAutoLaunch())),
      showMenuBarIconCheckbox_(makeCheckbox(texts::settingsMenuBarShowIcon())),
      showMenuBarDateCheckbox_(makeCheckbox(texts::settingsMenuBarShowDate())),
      showMenuBarBackgroundCheckbox_(makeCheckbox(texts::settingsMenuBarShowBackground())),
      iconStyleDropdown_(new QComboBox), dateFormatDropdown_(new QComboBox), dateFormatTextField_(new QLineEdit),
      shortcutRecorder_(new ShortcutRecorder(shortcuts, mainPopoverShortcutName)),
      showNextEventCheckbox_(makeCheckbox(texts::settingsMenuBarShowNextEvent())),
      nextEventRangeStepper_(new Stepper(viewModel.ranges.checkRange.first, viewModel.ranges.checkRange.second)),
      nextEventRangeLabel_(new controls::Label), nextEventLengthSlider_(makeSlider(ticks::lengthSteps)),
      nextEventDetectNotchCheckbox_(makeCheckbox(texts::settingsMenuBarNextEventDetectNotch())),
      calendarScalingSlider_(makeSlider(ticks::scalingSteps)), highlightedWeekdaysArea_(new QWidget),
      highlightedWeekdaysButtons_(new QHBoxLayout),
      showWeekNumbersCheckbox_(makeCheckbox(texts::settingsCalendarShowWeekNumbers())),
      showDeclinedEventsCheckbox_(makeCheckbox(texts::settingsCalendarShowDeclinedEvents())),
      preserveSelectedDateCheckbox_(makeCheckbox(texts::settingsCalendarPreserveSelectedDate())),
      fadePastEventsRadio_(new QRadioButton(qs(texts::settingsEventsFinishedFade()))),
      hidePastEventsRadio_(new QRadioButton(qs(texts::settingsEventsFinishedHide()))),
      transparencySlider_(makeSlider(viewModel.ranges.transparency.second - viewModel.ranges.transparency.first)) {
    for (QComboBox* dropdown : {iconStyleDropdown_, dateFormatDropdown_}) {
        dropdown->setFocusPolicy(Qt::TabFocus);
        dropdown->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    for (QRadioButton* radio : {fadePastEventsRadio_, hidePastEventsRadio_}) {
        radio->setFocusPolicy(Qt::TabFocus);
        radio->setCursor(Qt::PointingHandCursor);
    }
    auto* radios = new QButtonGroup(this);
    radios->addButton(fadePastEventsRadio_);
    radios->addButton(hidePastEventsRadio_);

    auto* stack = new QVBoxLayout;
    stack->setContentsMargins(0, 0, 0, 1);
    stack->setSpacing(16);
    stack->addWidget(makeSection(texts::settingsMenuBar(), makeMenuBarContent()));
    stack->addWidget(makeSection(texts::settingsNextEvent(), makeNextEventContent()));
    stack->addWidget(makeSection(texts::settingsCalendar(), makeCalendarContent()));
    stack->addWidget(makeSection(texts::settingsEvents(), makeEventsContent()));
    stack->addWidget(makeSection(texts::settingsTransparency(), transparencySlider_));
    setLayout(stack);

    setUpMenuBarBindings();
    setUpNextEventBindings();
    setUpCalendarBindings();
    setUpEventsBindings();
    setUpTransparencyBindings();
}

QWidget* GeneralSettingsViewController::makeSection(const std::string& title, QWidget* content) {
    auto* titleLabel = new controls::Label(qs(title));
    QFont font = controls::fontOfSize(titleLabel->font(), 13);
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(controls::makeFlexibleSpacer().release());
    rowLayout->addWidget(content, 1);
    rowLayout->addWidget(controls::makeFlexibleSpacer().release());

    auto* lineAndRow = stackOf<QVBoxLayout>({new SeparatorLine, row}, 12);
    return stackOf<QVBoxLayout>({titleLabel, lineAndRow}, 6);
}

QWidget* GeneralSettingsViewController::makeMenuBarContent() {
    dateFormatTextField_->setPlaceholderText(qs(viewModel_.dateFormatPlaceholder));
    dateFormatTextField_->setFocusPolicy(Qt::StrongFocus);
    iconStyleDropdown_->setFrame(false);

    auto* iconRow = stackOf<QHBoxLayout>({showMenuBarIconCheckbox_, iconStyleDropdown_});
    iconRow->layout()->setContentsMargins(0, 0, 4, 0);
    auto* dateColumn = stackOf<QVBoxLayout>({showMenuBarDateCheckbox_, dateFormatDropdown_, dateFormatTextField_});
    dateColumn->layout()->setAlignment(dateFormatDropdown_, Qt::AlignLeft);
    return stackOf<QVBoxLayout>(
        {autoLaunchCheckbox_, iconRow, dateColumn, showMenuBarBackgroundCheckbox_, shortcutRecorder_}, 16);
}

QWidget* GeneralSettingsViewController::makeNextEventContent() {
    auto* lengthRow =
        stackOf<QHBoxLayout>({makeSymbolView(controls::SymbolImages::ruler(), 20), nextEventLengthSlider_});

    QFont notchFont = controls::fontOfSize(nextEventDetectNotchCheckbox_->font(), 11);
    notchFont.setWeight(QFont::Light);
    nextEventDetectNotchCheckbox_->setFont(notchFont);

    nextEventRangeLabel_->setFont(showNextEventCheckbox_->font());
    nextEventRangeLabel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // The stepper writes only on the user's clicks: showing the stored range writes nothing.
    rx::qt::bind(viewModel_.eventStatusItemCheckRange(), nextEventRangeStepper_,
                 [stepper = nextEventRangeStepper_](int hours) { stepper->setValue(hours); });
    bindUserChanges(nextEventRangeStepper_->userValues(), *nextEventRangeStepper_,
                    viewModel_.eventStatusItemCheckRangeObserver);
    rx::qt::bind(viewModel_.eventStatusItemCheckRangeLabel(), nextEventRangeLabel_,
                 [label = nextEventRangeLabel_](const std::string& text) { label->setText(qs(text)); });

    showNextEventCheckbox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* rangeRow = stackOf<QHBoxLayout>(
        {showNextEventCheckbox_, makeFlexibleEmptyView(), nextEventRangeLabel_, nextEventRangeStepper_});
    return stackOf<QVBoxLayout>({rangeRow, lengthRow, nextEventDetectNotchCheckbox_});
}

QWidget* GeneralSettingsViewController::makeCalendarContent() {
    auto* scalingRow = stackOf<QHBoxLayout>({makeSymbolView(controls::SymbolImages::minusMagnifyingGlass(), 16),
                                             calendarScalingSlider_,
                                             makeSymbolView(controls::SymbolImages::plusMagnifyingGlass(), 16)});

    auto* areaLayout = new QHBoxLayout(highlightedWeekdaysArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addStretch();
    areaLayout->addLayout(highlightedWeekdaysButtons_);
    areaLayout->addStretch();
    highlightedWeekdaysButtons_->setSpacing(4);

    showDeclinedEventsCheckbox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* declinedRow = stackOf<QHBoxLayout>({showDeclinedEventsCheckbox_, makeDeclinedEventsTooltip()});
    declinedRow->layout()->setAlignment(Qt::AlignLeft);

    return stackOf<QVBoxLayout>({scalingRow, controls::makeFlexibleSpacer().release(), highlightedWeekdaysArea_,
                                 controls::makeFlexibleSpacer().release(), showWeekNumbersCheckbox_, declinedRow,
                                 preserveSelectedDateCheckbox_});
}

QWidget* GeneralSettingsViewController::makeDeclinedEventsTooltip() {
    showDeclinedEventsTooltip_ = new controls::ImageButton(controls::SymbolImages::infoCircle(), std::nullopt);
    showDeclinedEventsTooltip_->setImageSize(QSize(14, 14));
    // The explanation shows at the button's right edge while the pointer is over it.
    auto* button = showDeclinedEventsTooltip_;
    connect(button, &controls::CursorButton::hoverChanged, button, [button](bool inside) {
        if (inside) {
            const QPoint rightEdge = button->mapToGlobal(QPoint(button->width(), 0));
            QToolTip::showText(rightEdge, qs(texts::settingsCalendarShowDeclinedEventsTooltip()), button);
        } else {
            QToolTip::hideText();
        }
    });
    return button;
}

QWidget* GeneralSettingsViewController::makeEventsContent() {
    auto* finished = new controls::Label(qs(texts::settingsEventsFinished()) + QStringLiteral(":"));
    finished->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return stackOf<QHBoxLayout>({finished, makeFlexibleEmptyView(), fadePastEventsRadio_, hidePastEventsRadio_});
}

void GeneralSettingsViewController::setUpMenuBarBindings() {
    bindCheckbox(*autoLaunchCheckbox_, viewModel_.autoLaunch(), viewModel_.toggleAutoLaunch);
    bindCheckbox(*showMenuBarIconCheckbox_, viewModel_.showStatusItemIcon(), viewModel_.toggleStatusItemIcon);
    bindCheckbox(*showMenuBarDateCheckbox_, viewModel_.showStatusItemDate(), viewModel_.toggleStatusItemDate);
    bindCheckbox(*showMenuBarBackgroundCheckbox_, viewModel_.showStatusItemBackground(),
                 viewModel_.toggleStatusItemBackground);
    setUpIconStyleBindings();
    setUpDateFormatBindings();
}

void GeneralSettingsViewController::setUpIconStyleBindings() {
    // Only the user's pick writes: making the options again (a new day, another locale)
    // shows the stored style and writes nothing.
    const auto observer = viewModel_.statusItemIconStyleObserver;
    bindUserChanges(rx::qt::currentIndexValues(*iconStyleDropdown_), *iconStyleDropdown_,
                    rx::Observer<int>::make([this, observer](int index) {
                        if (index >= 0 && static_cast<std::size_t>(index) < iconStyleOptions_.size()) {
                            // A copy: the write shows the options again, replacing the list.
                            const StatusItemIconStyle style = iconStyleOptions_[static_cast<std::size_t>(index)].style;
                            observer.onNext(style);
                        }
                    }));
    const auto menu = rx::combineLatest(viewModel_.iconStyleOptions(), viewModel_.statusItemIconStyle(),
                                        [](const std::vector<IconStyleOption>& options, StatusItemIconStyle style) {
                                            return std::make_pair(options, style);
                                        });
    rx::qt::bind(menu, iconStyleDropdown_,
                 [this](const std::pair<std::vector<IconStyleOption>, StatusItemIconStyle>& pair) {
                     const auto& [options, style] = pair;
                     iconStyleOptions_ = options;
                     const QSignalBlocker blocker(iconStyleDropdown_);
                     iconStyleDropdown_->clear();
                     const QColor color = controls::systemColor(controls::SystemColor::label);
                     int selected = 0;
                     for (std::size_t n = 0; n < options.size(); ++n) {
                         iconStyleDropdown_->addItem(
                             QIcon(QPixmap::fromImage(controls::tinted(options[n].image, color))), QStringLiteral(" "));
                         iconStyleDropdown_->setItemData(static_cast<int>(n), qs(options[n].title), Qt::ToolTipRole);
                         if (options[n].style == style && selected == 0) {
                             selected = static_cast<int>(n);
                         }
                     }
                     iconStyleDropdown_->setCurrentIndex(options.empty() ? -1 : selected);
                 });
    rx::qt::bind(viewModel_.showStatusItemIcon(), iconStyleDropdown_,
                 [dropdown = iconStyleDropdown_](bool shown) { dropdown->setHidden(!shown); });
}

void GeneralSettingsViewController::setUpDateFormatBindings() {
    const auto observer = viewModel_.statusItemDateStyleObserver;
    bindUserChanges(rx::qt::currentIndexValues(*dateFormatDropdown_), *dateFormatDropdown_,
                    rx::Observer<int>::make([this, observer](int index) {
                        if (index >= 0 && static_cast<std::size_t>(index) < dateFormatOptions_.size()) {
                            const FormatStyle style = dateFormatOptions_[static_cast<std::size_t>(index)].style;
                            observer.onNext(style);
                        }
                    }));
    const auto menu = rx::combineLatest(
        viewModel_.dateFormatOptions(), viewModel_.statusItemDateStyle(),
        [](const std::vector<DateFormatOption>& options, FormatStyle style) { return std::make_pair(options, style); });
    rx::qt::bind(menu, dateFormatDropdown_, [this](const std::pair<std::vector<DateFormatOption>, FormatStyle>& pair) {
        const auto& options = pair.first;
        const auto style = pair.second;
        dateFormatOptions_ = options;
        const QSignalBlocker blocker(dateFormatDropdown_);
        dateFormatDropdown_->clear();
        for (const auto& option : options) {
            dateFormatDropdown_->addItem(qs(option.title));
        }
        int selected = static_cast<int>(options.size()) - 1; // the custom entry
        if (!isCustomDateStyle(style)) {
            const auto found = std::find_if(options.begin(), options.end(),
                                            [style](const DateFormatOption& option) { return option.style == style; });
            selected = found != options.end() ? static_cast<int>(found - options.begin()) : 0;
        }
        dateFormatDropdown_->setCurrentIndex(selected);
    });
    rx::qt::bind(viewModel_.showStatusItemDate(), dateFormatDropdown_,
                 [dropdown = dateFormatDropdown_](bool shown) { dropdown->setHidden(!shown); });

    rx::qt::bind(viewModel_.isDateFormatInputVisible(), dateFormatTextField_,
                 [field = dateFormatTextField_](bool visible) { field->setHidden(!visible); });
    // The field takes the keyboard focus when the user's choice shows it.
    rx::qt::bind(viewModel_.isDateFormatInputVisible() | rx::skip(1) | rx::filter([](bool visible) { return visible; }),
                 dateFormatTextField_, [field = dateFormatTextField_](bool) { field->setFocus(Qt::OtherFocusReason); });

    rx::qt::bindText(*dateFormatTextField_, viewModel_.statusItemDateFormat(), viewModel_.statusItemDateFormatObserver);
}

void GeneralSettingsViewController::setUpNextEventBindings() {
    bindCheckbox(*showNextEventCheckbox_, viewModel_.showEventStatusItem(), viewModel_.toggleEventStatusItem);
    rx::qt::bind(viewModel_.eventStatusItemLength(), nextEventLengthSlider_,
                 [slider = nextEventLengthSlider_, range = viewModel_.ranges.length](int length) {
                     slider->setValue(ticks::lengthPosition(length, range));
                 });
    bindUserChanges(
        rx::qt::sliderValues(*nextEventLengthSlider_) |
            rx::map([range = viewModel_.ranges.length](int position) { return ticks::lengthAt(position, range); }),
        *nextEventLengthSlider_, viewModel_.eventStatusItemLengthObserver);
    bindCheckbox(*nextEventDetectNotchCheckbox_, viewModel_.eventStatusItemDetectNotch(),
                 viewModel_.toggleEventStatusItemDetectNotch);
}

void GeneralSettingsViewController::setUpCalendarBindings() {
    rx::qt::bind(viewModel_.calendarScaling(), calendarScalingSlider_,
                 [slider = calendarScalingSlider_, range = viewModel_.ranges.scaling](double scaling) {
                     slider->setValue(ticks::scalingPosition(scaling, range));
                 });
    bindUserChanges(
        rx::qt::sliderValues(*calendarScalingSlider_) |
            rx::map([range = viewModel_.ranges.scaling](int position) { return ticks::scalingAt(position, range); }),
        *calendarScalingSlider_, viewModel_.calendarScalingObserver);
    setUpWeekdayButtons();
    bindCheckbox(*showWeekNumbersCheckbox_, viewModel_.showWeekNumbers(), viewModel_.toggleWeekNumbers);
    bindCheckbox(*showDeclinedEventsCheckbox_, viewModel_.showDeclinedEvents(), viewModel_.toggleDeclinedEvents);
    bindCheckbox(*preserveSelectedDateCheckbox_, viewModel_.preserveSelectedDate(),
                 viewModel_.togglePreserveSelectedDate);
}

void GeneralSettingsViewController::setUpWeekdayButtons() {
    const auto titles = [](const std::vector<WeekDay>& days) {
        std::vector<std::string> result;
        for (const auto& day : days) {
            result.push_back(day.title);
        }
        return result;
    };
    // Made again only when the symbols or their order change, not when a day is toggled.
    const auto days = viewModel_.highlightedWeekdaysOptions() |
                      rx::distinctUntilChanged([titles](const std::vector<WeekDay>& a, const std::vector<WeekDay>& b) {
                          return titles(a) == titles(b);
                      });
    rx::qt::bind(days, highlightedWeekdaysArea_, [this](const std::vector<WeekDay>& weekDays) {
        std::vector<QWidget*> buttons;
        for (const auto& day : weekDays) {
            buttons.push_back(makeWeekdayButton(day));
        }
        controls::replaceArrangedSubviews(*highlightedWeekdaysButtons_, buttons);
        orderTabs();
    });
}

void GeneralSettingsViewController::orderTabs() {
    std::vector<QWidget*> order{autoLaunchCheckbox_,
                                showMenuBarIconCheckbox_,
                                iconStyleDropdown_,
                                showMenuBarDateCheckbox_,
                                dateFormatDropdown_,
                                dateFormatTextField_,
                                showMenuBarBackgroundCheckbox_,
                                &shortcutRecorder_->editor(),
                                showNextEventCheckbox_,
                                nextEventRangeStepper_,
                                nextEventLengthSlider_,
                                nextEventDetectNotchCheckbox_,
                                calendarScalingSlider_};
    for (QPushButton* day : weekdayButtons()) {
        order.push_back(day);
    }
    for (QWidget* control :
         {static_cast<QWidget*>(showWeekNumbersCheckbox_), static_cast<QWidget*>(showDeclinedEventsCheckbox_),
          static_cast<QWidget*>(preserveSelectedDateCheckbox_), static_cast<QWidget*>(fadePastEventsRadio_),
          static_cast<QWidget*>(hidePastEventsRadio_), static_cast<QWidget*>(transparencySlider_)}) {
        order.push_back(control);
    }
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

QPushButton* GeneralSettingsViewController::makeWeekdayButton(const WeekDay& day) {
    auto* button = new QPushButton(qs(day.title));
    QFont font = controls::fontOfSize(QFontDatabase::systemFont(QFontDatabase::FixedFont), 11);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(button->fontMetrics().height() * 2);
    const int index = day.index;
    const auto highlighted = viewModel_.highlightedWeekdays() | rx::map([index](const std::vector<int>& days) {
                                 return std::find(days.begin(), days.end(), index) != days.end();
                             });
    const auto toggle = viewModel_.toggleHighlightedWeekday;
    bindCheckbox(*button, highlighted, rx::Observer<bool>::make([toggle, index](bool) { toggle.onNext(index); }));
    return button;
}

std::vector<QPushButton*> GeneralSettingsViewController::weekdayButtons() const {
    std::vector<QPushButton*> buttons;
    for (int n = 0; n < highlightedWeekdaysButtons_->count(); ++n) {
        if (auto* button = qobject_cast<QPushButton*>(highlightedWeekdaysButtons_->itemAt(n)->widget())) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

void GeneralSettingsViewController::setUpEventsBindings() {
    bindCheckbox(*fadePastEventsRadio_, viewModel_.showPastEvents(), viewModel_.togglePastEvents);
    const auto toggle = viewModel_.togglePastEvents;
    bindCheckbox(*hidePastEventsRadio_, viewModel_.showPastEvents() | rx::map([](bool show) { return !show; }),
                 rx::Observer<bool>::make([toggle](bool hide) { toggle.onNext(!hide); }));
    rx::qt::bind(viewModel_.popoverTransparency(), transparencySlider_,
                 [slider = transparencySlider_, range = viewModel_.ranges.transparency](int level) {
                     slider->setValue(std::clamp(level, range.first, range.second) - range.first);
                 });
}

void GeneralSettingsViewController::setUpTransparencyBindings() {
    bindUserChanges(
        rx::qt::sliderValues(*transparencySlider_) |
            rx::map([lowest = viewModel_.ranges.transparency.first](int position) { return lowest + position; }),
        *transparencySlider_, viewModel_.transparencyObserver);
}

} // namespace vantor::settings
