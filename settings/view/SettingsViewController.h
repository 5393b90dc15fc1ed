#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QAction>
#include <QDialog>
#include <QRect>
#include <QScrollArea>
#include <QToolBar>

#include "platform/notifications/NotificationCenter.h"
#include "settings/model/CalendarPickerViewModel.h"
#include "settings/model/SettingsViewModel.h"
#include "settings/view/CalendarPickerViewController.h"
#include "settings/view/GeneralSettingsViewController.h"

namespace vantor {
class GlobalShortcuts;
class LaunchAtLoginProviding;
} // namespace vantor

namespace vantor::settings {

// What the settings window needs beyond the view models, all optional.
struct SettingsWindowServices {
    // Records the global shortcut; without it the recorder is disabled.
    GlobalShortcuts* shortcuts = nullptr;
    // Read again each time the window becomes the active window, so that a change made in
    // the desktop's own settings shows at once.
    std::weak_ptr<LaunchAtLoginProviding> autoLauncher;
    // The area of the screen that windows may cover; the window's screen's by default.
    std::function<QRect()> availableGeometry;
};

// The settings window: the General, Calendars and About tabs in a toolbar, the selected tab
// with a margin of 24 around it. The window takes the size of the selected tab, in a later
// turn after a tab is chosen and again whenever the tab lays itself out anew or the locale
// changes; its frame stays inside the screen's available area (the tab then scrolls) and
// the user cannot resize it. Escape closes it. Made once and shown again and again.
class SettingsViewController final : public QDialog {
    Q_OBJECT

public:
    static constexpr int margin = 24;
    static constexpr int minimumContentWidth = 180;
    enum Tab { general = 0, calendars = 1, about = 2 };

    // The window content for a tab of the given fitting size.
    static QSize framedSize(QSize content);
    // The size a tab asks for: its size hint, at least its minimum size.
    static QSize fittingSize(const QWidget& tab);

    SettingsViewController(const SettingsViewModel& settingsViewModel,
                           const CalendarPickerViewModel& calendarPickerViewModel,
                           const NotificationCenter& notificationCenter, SettingsWindowServices services = {},
                           QWidget* parent = nullptr);

    // The About tab's place: the view given here is shown as the third tab (an empty view
    // stands there until then).
    void setAboutTab(std::unique_ptr<QWidget> aboutView);

    // A window of ours that stays on top (the popover), whose frame the settings window keeps
    // clear of: it stands beside it, else the area is told that there is no room
    // (`noRoomBeside`). None while no such window is shown.
    void setKeptClearOf(std::function<std::optional<QRect>()> frame, std::function<void()> noRoomBeside);
    // Where a frame goes to keep clear of `avoided` inside `available`: where it is when they do
    // not meet; else left of it, else right of it; none when neither side has room.
    static std::optional<QPoint> placeClearOf(const QRect& frame, const QRect& avoided, const QRect& available);

    int selectedTab() const { return selected_; }
    // Selects the tab as a click on its toolbar button does.
    void selectTab(int index);

    QToolBar& toolbar() const { return *toolbar_; }
    QAction& tabAction(int index) const { return *actions_.at(static_cast<std::size_t>(index)); }
    QWidget& tabView(int index) const { return *tabs_.at(static_cast<std::size_t>(index)); }
    GeneralSettingsViewController& generalTab() const { return *general_; }
    CalendarPickerViewController& calendarsTab() const { return *calendars_; }
    QScrollArea& pageArea() const { return *pageArea_; }
    // The framed size of the selected tab, as last fitted.
    QSize preferredContentSize() const { return preferredContentSize_; }

signals:
    // Just before the window shows, and after it has hidden (closed).
    void aboutToAppear();
    void didDisappear();
    // The window has become the active window.
    void becameKey();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addTab(Tab index, std::unique_ptr<QWidget> view, const std::string& title, const QImage& symbol);
    void fitToSelectedTab();
    void scheduleFit();
    void applyPreferredContentSize(QSize framed);
    QRect availableGeometry() const;
    // The window manager's frame: what its frame adds to the window's size.
    QSize decorationSize() const;
    // Makes the wheel over the tab's sliders, pop-ups and spin boxes scroll the page unless
    // the control has the focus.
    void guardAgainstWheel(QWidget& tab);
    void scheduleKeepFrameInside();
    // Fits the window again when its frame changed, and moves the frame back inside the
    // available area when it reaches out of it.
    void keepFrameInside();
    // Moves the frame beside the window it keeps clear of when that covers it; whether it moved.
    bool keepClear(const QRect& available, const QRect& frame);

    SettingsWindowServices services_;
    QToolBar* toolbar_;
    QScrollArea* pageArea_;
    QWidget* page_;
    std::array<QAction*, 3> actions_{};
    std::array<QWidget*, 3> tabs_{};
    GeneralSettingsViewController* general_ = nullptr;
    CalendarPickerViewController* calendars_ = nullptr;
    int selected_ = general;
    QSize preferredContentSize_;
    bool fitScheduled_ = false;
    bool keepInsideScheduled_ = false;
    QSize decoration_; // the frame's size last seen, for the next showing
    std::function<std::optional<QRect>()> keptClearOf_;
    std::function<void()> noRoomBeside_;
};

} // namespace vantor::settings
