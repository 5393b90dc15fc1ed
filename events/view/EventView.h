#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "controls/Popover.h"
#include "controls/TruncatingLabel.h"
#include "core/model/EventBarStyle.h"
#include "events/model/EventDetailsViewModel.h"
#include "events/model/EventViewModel.h"
#include "events/model/actions/MakeContextMenuViewModel.h"
#include "platform/rx/DisposeBag.h"

class QGraphicsOpacityEffect;
class QLabel;
class QMenu;

namespace vantor::eventviews {

// The calendar's colour bar at the leading edge of a row: filled, or a 1-point border.
class ColorBar final : public QWidget {
    Q_OBJECT
public:
    ColorBar(QColor color, EventBarStyle style, QWidget* parent = nullptr);
    // Repaints only when the colour or the style changes.
    void setLook(QColor color, EventBarStyle style);
    EventBarStyle barStyle() const { return style_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    EventBarStyle style_;
};

// One row of the event list: colour bar, type icon, title, subtitle with link button, time
// text; hover highlight, progress line, fading, stripes for an unanswered invitation, the
// details popover on a click and the item's context menu on a right click or the Menu key.
// The list reuses a row for another item (setViewModel) rather than making a new one.
class EventView final : public QWidget {
    Q_OBJECT
public:
    explicit EventView(std::shared_ptr<const EventViewModel> viewModel, QWidget* parent = nullptr);
    ~EventView() override;

    // Shows another item: the row then looks and acts as a new row made for it would (the
    // previous item's streams, menu, details popover, focus and fading are let go); only
    // the views whose text or look changes are laid out again. The hover stays while the
    // pointer is still over the row.
    void setViewModel(std::shared_ptr<const EventViewModel> viewModel);
    // Ends the bindings of the item and lets go of its menu, hover and focus: the row waits,
    // hidden, to be given another item, and wakes nobody meanwhile.
    void releaseItem();

    const EventViewModel& viewModel() const { return *viewModel_; }
    const ColorBar& colorBar() const { return *colorBar_; }
    const controls::Label& title() const { return *title_; }
    const controls::TruncatingLabel& subtitle() const { return *subtitle_; }
    const controls::Label& duration() const { return *duration_; }
    const controls::ImageButton& linkButton() const { return *linkBtn_; }
    const QWidget& subtitleLine() const { return *subtitleLine_; }
    const QWidget& progressLine() const { return *progress_; }
    double opacity() const;
    bool showsStripes() const { return showsStripes_; }
    bool isHovered() const { return hovered_; }
    // Whether the row draws its keyboard-focus ring: only for focus that came from the keyboard,
    // and never like the hover.
    bool showsFocusRing() const { return focusRing_; }
    // Clears the hover when the pointer is no longer over the row: the row moved under a still
    // pointer (the list scrolled or was laid out again), which sends no leave event.
    void followPointer();
    // The details popover opened from this row, while it exists.
    QPointer<controls::Popover> detailsPopover() const { return details_; }

    // The menu opened by a right click or the Menu key; none for an item without menu.
    void setContextMenu(std::optional<AnyContextMenuViewModel> viewModel);
    bool hasContextMenu() const { return contextMenuViewModel_.has_value(); }
    // Opens the item's menu at the point (global coordinates); nothing without a menu.
    void showContextMenu(QPoint globalPosition);
    // The menu while it exists: it is built when it is first opened and kept for the next.
    QMenu* contextMenu() const { return contextMenu_.get(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // The menu's "Open" handed the item to the desktop's calendar or task application.
    void itemOpened();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The highlight follows the pointer directly: the row's own events, not a stream that
    // would end while the row is being destroyed.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setUpLayout();
    void setUpBindings();
    void bindItem();
    void showItem();
    // Whether any view changed its text or was shown or hidden.
    bool setUpContent();
    void placeProgressLine();
    void openDetails();

    std::shared_ptr<const EventViewModel> viewModel_;
    QLabel* icon_;
    controls::Label* title_;
    controls::TruncatingLabel* subtitle_;
    controls::Label* duration_;
    QWidget* progress_;
    controls::ImageButton* linkBtn_;
    ColorBar* colorBar_;
    QWidget* subtitleLine_ = nullptr;
    QGraphicsOpacityEffect* fade_;
    std::optional<double> fraction_;
    QColor background_ = Qt::transparent;
    bool showsStripes_ = false;
    bool hovered_ = false;
    bool focusRing_ = false;
    QPointer<controls::Popover> details_;
    std::optional<AnyContextMenuViewModel> contextMenuViewModel_;
    std::unique_ptr<QMenu> contextMenu_;
    enum class Icon { none, bell, gift };
    std::optional<Icon> iconShown_; // none before the first item
    rx::DisposeBag itemBindings_;   // last: the item's streams end before the views they set
};

// Shows the details of an item in a new popover beside the anchor (left of it when there is
// room) and returns it.
QPointer<controls::Popover> showEventDetails(QWidget& anchor, std::shared_ptr<EventDetailsViewModel> details);

} // namespace vantor::eventviews
