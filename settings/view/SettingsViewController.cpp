#include "settings/view/SettingsViewController.h"

#include <algorithm>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "controls/Palette.h"
#include "controls/SymbolImages.h"
#include "controls/Tint.h"
#include "controls/WindowTitle.h"
#include "core/services/LaunchAtLoginProviding.h"
#include "core/text/LocalizedTexts.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::settings {

QSize SettingsViewController::framedSize(QSize content) {
    return {std::max(content.width(), minimumContentWidth) + 2 * margin, std::max(content.height(), 0) + 2 * margin};
}

QSize SettingsViewController::fittingSize(const QWidget& tab) {
    return tab.sizeHint().expandedTo(tab.minimumSize()).expandedTo(QSize(0, 0));
}

SettingsViewController::SettingsViewController(const SettingsViewModel& settingsViewModel,
                                               const CalendarPickerViewModel& calendarPickerViewModel,
                                               const NotificationCenter& notificationCenter,
                                               SettingsWindowServices services, QWidget* parent) :
      QDialog(parent),
      services_(std::move(services)), toolbar_(new QToolBar), pageArea_(new QScrollArea), page_(new QWidget) {
    setWindowTitle(QString());
    setSizeGripEnabled(false);

    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    auto* toolbarRow = new QHBoxLayout;
    toolbarRow->setContentsMargins(0, 4, 0, 0);
    toolbarRow->addStretch();
    toolbarRow->addWidget(toolbar_);
    toolbarRow->addStretch();

    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(margin, margin, margin, margin);
    pageLayout->setSpacing(0);
    pageArea_->setFrameShape(QFrame::NoFrame);
    pageArea_->setWidgetResizable(true);
    pageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded); // only on a screen narrower than the tab
    pageArea_->setWidget(page_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(toolbarRow);
    layout->addWidget(pageArea_);

    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    auto generalView = std::make_unique<GeneralSettingsViewController>(settingsViewModel, services_.shortcuts);
    general_ = generalView.get();
    addTab(Tab::general, std::move(generalView), texts::settingsTabGeneral(), controls::SymbolImages::gear());
    auto calendarsView =
        std::make_unique<CalendarPickerViewController>(calendarPickerViewModel, CalendarPickerConfiguration::settings);
    calendars_ = calendarsView.get();
    addTab(Tab::calendars, std::move(calendarsView), texts::settingsTabCalendars(),
           controls::SymbolImages::calendarBadgePlus());
    addTab(Tab::about, std::make_unique<QWidget>(), texts::settingsTabAbout(), controls::SymbolImages::book());
    for (QAction* action : actions_) {
        group->addAction(action);
    }
    actions_[static_cast<std::size_t>(selected_)]->setChecked(true);
    tabs_[static_cast<std::size_t>(selected_)]->show();

    // A new locale may change the length of every text.
    rx::qt::bind(notificationCenter.notifications(notifications::currentLocaleDidChange), this,
                 [this](const Notification&) { scheduleFit(); });
    fitToSelectedTab();
}

void SettingsViewController::addTab(Tab index, std::unique_ptr<QWidget> view, const std::string& title,
                                    const QImage& symbol) {
    const auto position = static_cast<std::size_t>(index);
    QWidget* tab = view.release();
    page_->layout()->addWidget(tab);
    tab->hide();
    tab->installEventFilter(this);
    tabs_[position] = tab;
    guardAgainstWheel(*tab);
    if (actions_[position] == nullptr) {
        const QImage icon = controls::tinted(symbol, controls::systemColor(controls::SystemColor::label));
        auto* action = toolbar_->addAction(QIcon(QPixmap::fromImage(icon)), QString::fromStdString(title));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, index] { selectTab(index); });
        actions_[position] = action;
    }
}

void SettingsViewController::setAboutTab(std::unique_ptr<QWidget> aboutView) {
    QWidget* old = tabs_[Tab::about];
    page_->layout()->removeWidget(old);
    old->removeEventFilter(this);
    old->hide();
    old->deleteLater();
    addTab(Tab::about, std::move(aboutView), {}, {});
    if (selected_ == Tab::about) {
        tabs_[Tab::about]->show();
        scheduleFit();
    }
}

void SettingsViewController::selectTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) {
        return;
    }
    actions_[static_cast<std::size_t>(index)]->setChecked(true);
    if (index == selected_) {
        return;
    }
    // Leaving a tab ends any text editing in it.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    tabs_[static_cast<std::size_t>(selected_)]->hide();
    selected_ = index;
    tabs_[static_cast<std::size_t>(selected_)]->show();
    // The new tab is measured in a later turn, once it has been laid out.
    QTimer::singleShot(0, this, [this] { fitToSelectedTab(); });
}

void SettingsViewController::scheduleFit() {
    if (fitScheduled_) {
        return;
    }
    fitScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        fitScheduled_ = false;
        const QSize framed = framedSize(fittingSize(*tabs_[static_cast<std::size_t>(selected_)]));
        if (framed != preferredContentSize_) {
            applyPreferredContentSize(framed);
        }
    });
}

void SettingsViewController::fitToSelectedTab() {
    applyPreferredContentSize(framedSize(fittingSize(*tabs_[static_cast<std::size_t>(selected_)])));
}

void SettingsViewController::applyPreferredContentSize(QSize framed) {
    preferredContentSize_ = framed;
    // The page asks for the whole framed size: when the window is capped, it scrolls.
    page_->setMinimumSize(framed);
    const QRect available = availableGeometry();
    // The window manager's frame counts against the available area too. It is known only
    // once the window is shown and framed: until then the last one known stands in, and
    // keepFrameInside() fits the window again when it turns out different.
    if (isVisible()) {
        decoration_ = decorationSize();
    }
    const int toolbarHeight = layout()->itemAt(0)->sizeHint().height();
    const int wantedHeight = toolbarHeight + framed.height();
    const int maximumHeight = std::max(toolbarHeight + 2 * margin, available.height() - decoration_.height());
    QSize size(std::max(framed.width(), toolbar_->sizeHint().width()), std::min(wantedHeight, maximumHeight));
    if (wantedHeight > maximumHeight) {
        size.rwidth() += pageArea_->verticalScrollBar()->sizeHint().width();
    }
    size.setWidth(std::min(size.width(), std::max(1, available.width() - decoration_.width())));
    setFixedSize(size);
}

QSize SettingsViewController::decorationSize() const {
    return (frameGeometry().size() - size()).expandedTo(QSize(0, 0));
}

void SettingsViewController::scheduleKeepFrameInside() {
    if (keepInsideScheduled_) {
        return;
    }
    keepInsideScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        keepInsideScheduled_ = false;
        keepFrameInside();
    });
}

void SettingsViewController::keepFrameInside() {
    if (!isVisible()) {
        return;
    }
    if (decorationSize() != decoration_) {
        applyPreferredContentSize(preferredContentSize_);
    }
    const QRect available = availableGeometry();
    const QRect frame = frameGeometry();
    if (keepClear(available, frame)) {
        return; // placed again once the move is done
    }
    if (available.isEmpty() || available.contains(frame)) {
        return;
    }
    // Pushed back inside from the right and bottom first, so that a frame larger than the
    // area keeps its title bar and its left edge in view.
    QPoint topLeft = frame.topLeft();
    topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - frame.width())));
    topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - frame.height())));
    if (topLeft != frame.topLeft()) {
        move(topLeft); // a window's position is its frame's
    }
}

void SettingsViewController::setKeptClearOf(std::function<std::optional<QRect>()> frame,
                                            std::function<void()> noRoomBeside) {
    keptClearOf_ = std::move(frame);
    noRoomBeside_ = std::move(noRoomBeside);
    scheduleKeepFrameInside();
}

std::optional<QPoint> SettingsViewController::placeClearOf(const QRect& frame, const QRect& avoided,
                                                           const QRect& available) {
    if (!frame.intersects(avoided)) {
        return frame.topLeft();
    }
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    if (avoided.left() - available.left() >= frame.width()) {
        return QPoint(avoided.left() - frame.width(), top);
    }
    if (available.right() - avoided.right() >= frame.width()) {
        return QPoint(avoided.right() + 1, top);
    }
    return std::nullopt;
}

bool SettingsViewController::keepClear(const QRect& available, const QRect& frame) {
    const std::optional<QRect> avoided = keptClearOf_ ? keptClearOf_() : std::nullopt;
    if (!avoided || available.isEmpty()) {
        return false;
    }
    const std::optional<QPoint> place = placeClearOf(frame, *avoided, available);
    if (!place) {
        if (noRoomBeside_) {
            noRoomBeside_();
        }
        return false;
    }
    if (*place == frame.topLeft()) {
        return false;
    }
    move(*place); // a window's position is its frame's
    return true;
}

QRect SettingsViewController::availableGeometry() const {
    if (services_.availableGeometry) {
        return services_.availableGeometry();
    }
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shown != nullptr ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
    // On a scaled screen the area, the window's place and its frame are rounded to points
    // (the frame by the window manager too, which may place the window a few pixels off the
    // point asked for): keep two points inside at each edge.
    const int rounding = devicePixelRatioF() != 1.0 ? 2 : 0;
    return available.adjusted(rounding, rounding, -rounding, -rounding);
}

namespace {

// Sliders, pop-ups and spin boxes take a turn of the wheel as a new value.
bool changesOnWheel(const QObject* object) {
    return (qobject_cast<const QAbstractSlider*>(object) != nullptr &&
            qobject_cast<const QScrollBar*>(object) == nullptr) ||
           qobject_cast<const QComboBox*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

} // namespace

void SettingsViewController::guardAgainstWheel(QWidget& tab) {
    for (QWidget* widget : tab.findChildren<QWidget*>()) {
        if (changesOnWheel(widget)) {
            widget->installEventFilter(this);
        }
    }
}

bool SettingsViewController::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over a control that the user has not chosen scrolls the page: a slider or
    // pop-up passing under the pointer must not change a setting.
    if (event->type() == QEvent::Wheel && changesOnWheel(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
        QCoreApplication::sendEvent(pageArea_->verticalScrollBar(), event);
        return true;
    }
    if (event->type() == QEvent::LayoutRequest && watched == tabs_[static_cast<std::size_t>(selected_)]) {
        scheduleFit(); // the selected tab lays itself out anew: its size may have changed
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsViewController::showEvent(QShowEvent* event) {
    emit aboutToAppear();
    QDialog::showEvent(event);
    if (QWindow* window = windowHandle()) {
        controls::showEmptyTitle(*window); // the window has no title of its own
    }
    fitToSelectedTab();
    raise();
    activateWindow(); // in front of other programs' windows
}

void SettingsViewController::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        emit didDisappear();
    }
}

bool SettingsViewController::event(QEvent* event) {
    // The window manager frames and places the window after it is shown, and may move it.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        scheduleKeepFrameInside();
    }
    if (event->type() == QEvent::WindowActivate) {
        if (const auto launcher = services_.autoLauncher.lock()) {
            launcher->refresh();
        }
        emit becameKey();
    }
    return QDialog::event(event);
}

} // namespace vantor::settings
