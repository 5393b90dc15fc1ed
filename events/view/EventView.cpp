#include "events/view/EventView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "controls/DisplayText.h"
#include "controls/Fonts.h"
#include "controls/Layout.h"
#include "controls/MeasuredLabel.h"
#include "controls/Palette.h"
#include "controls/SymbolImages.h"
#include "controls/ViewEvents.h"
#include "controls/WrappingLabel.h"
#include "events/view/ActionAlert.h"
#include "events/view/ContextMenuResults.h"
#include "events/view/EventDetailsView.h"
#include "events/view/ViewColors.h"
#include "events/view/ViewSymbols.h"
#include "events/view/contextmenu/ContextMenu.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::eventviews {
namespace {

// Through the palette: a style sheet per label would cost a style of its own for every row.
void setTextColor(QWidget& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// Shows or hides the view when that changes. A view never hidden stays untouched: showing
// it would lay its line out at once, at a width the row does not have yet.
// Whether it changed anything.
bool setShown(QWidget& view, bool shown) {
    const bool hidden = view.isHidden() && view.testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (hidden != shown) {
        return false;
    }
    view.setVisible(shown);
    return true;
}

// The text of a label, set only when it changes (an unchanged row is not laid out again).
bool setText(QLabel& label, const QString& text) {
    if (label.text() == text) {
        return false;
    }
    label.setText(text);
    return true;
}

// Marks the layout and those inside it for measuring again: a layout inside another keeps
// what it measured when only its parent widget's layout hears of a change.
void invalidateNested(QLayout& layout) {
    layout.invalidate();
    for (int i = 0; i < layout.count(); ++i) {
        if (QLayout* inner = layout.itemAt(i)->layout()) {
            invalidateNested(*inner);
        }
    }
}

} // namespace

ColorBar::ColorBar(QColor color, EventBarStyle style, QWidget* parent) : QWidget(parent), color_(color), style_(style) {
    setFixedWidth(4);
}

void ColorBar::setLook(QColor color, EventBarStyle style) {
    if (color == color_ && style == style_) {
        return;
    }
    color_ = color;
    style_ = style;
    update();
}

void ColorBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (style_ == EventBarStyle::filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
    } else {
        painter.setPen(QPen(color_, 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(bar, 2, 2);
}

EventView::EventView(std::shared_ptr<const EventViewModel> viewModel, QWidget* parent) :
      QWidget(parent), viewModel_(std::move(viewModel)), icon_(new QLabel(this)),
      title_(new controls::WrappingLabel(this)),
      subtitle_(new controls::TruncatingLabel(QString(), Qt::ElideRight, this)),
      duration_(new controls::MeasuredLabel(this)), progress_(new QWidget(this)),
      linkBtn_(new controls::ImageButton({}, Qt::PointingHandCursor, this)),
      colorBar_(new ColorBar(toQColor(viewModel_->color), viewModel_->barStyle, this)),
      fade_(new QGraphicsOpacityEffect(this)) {
    setUpLayout();
    setUpBindings();
    showItem();
}

EventView::~EventView() = default;

void EventView::setViewModel(std::shared_ptr<const EventViewModel> viewModel) {
    viewModel_ = std::move(viewModel);
    showItem();
}

void EventView::releaseItem() {
    itemBindings_ = rx::DisposeBag();
    contextMenu_.reset();
    details_.clear();
    hovered_ = false;
    focusRing_ = false;
}

double EventView::opacity() const { return fade_->opacity(); }

void EventView::setUpLayout() {
    setAttribute(Qt::WA_Hover);
    fade_->setOpacity(1.0);
    setGraphicsEffect(fade_);

    icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    title_->forceVibrancy = false;
    title_->setWordWrap(true);
    title_->setFont(controls::systemFont(12));
    setTextColor(*title_, controls::systemColor(controls::SystemColor::headerText));
    duration_->setWordWrap(true);
    duration_->setFont(controls::systemFont(11));
    const QColor secondary = controls::systemColor(controls::SystemColor::secondaryLabel);
    setTextColor(*duration_, secondary);
    subtitle_->setFont(controls::systemFont(11));
    setTextColor(*subtitle_, secondary);
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // cut at the tail, never widening
    title_->setTextFormat(Qt::PlainText);
    duration_->setTextFormat(Qt::PlainText);
    QSizePolicy wrapping(QSizePolicy::Expanding, QSizePolicy::Preferred);
    wrapping.setHeightForWidth(true);
    title_->setSizePolicy(wrapping);
    duration_->setSizePolicy(wrapping);
    linkBtn_->setFixedWidth(22);
    linkBtn_->setImageSize({12, 12});

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(icon_, 0, Qt::AlignTop);
    header->addWidget(title_, 1);

    subtitleLine_ = new QWidget(this);
    auto* subtitleStack = new QHBoxLayout(subtitleLine_);
    subtitleStack->setSpacing(0);
    subtitleStack->setContentsMargins(0, 0, 0, 0);
    subtitleStack->addWidget(subtitle_, 1);
    subtitleStack->addWidget(linkBtn_);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->setContentsMargins(0, 1, 0, 1);
    column->addLayout(header);
    column->addWidget(subtitleLine_);
    column->addWidget(duration_);

    auto* rowStack = new QHBoxLayout(this);
    rowStack->setContentsMargins(0, 0, 0, 0);
    rowStack->setSpacing(8);
    rowStack->addWidget(colorBar_);
    rowStack->addLayout(column, 1);

    progress_->setAttribute(Qt::WA_TransparentForMouseEvents);
    progress_->setAutoFillBackground(true);
    QPalette line = progress_->palette();
    QColor red = controls::systemColor(controls::SystemColor::red);
    red.setAlphaF(0.7F);
    line.setColor(QPalette::Window, red);
    progress_->setPalette(line);
    progress_->hide();
    progress_->raise();
}

void EventView::setUpBindings() {
    // The button shows only for an item with a link.
    connect(linkBtn_, &QAbstractButton::clicked, this, [this] { viewModel_->openLink(); });
    rx::qt::bind(controls::clickGestureEvents(*this), this, [this](rx::Unit) { openDetails(); });
}

void EventView::showItem() {
    // What a new row starts with; the item's bindings and content follow.
    itemBindings_ = rx::DisposeBag();
    details_.clear();
    if (hasFocus()) {
        clearFocus();
    }
    focusRing_ = false;
    fade_->setOpacity(1.0);
    fraction_.reset();
    progress_->hide();
    background_ = Qt::transparent;
    showsStripes_ = false;
    colorBar_->setLook(toQColor(viewModel_->color), viewModel_->barStyle);
    bindItem();
    if (setUpContent()) {
        // Measured afresh, at once: the list lays the rows out as soon as they have changed.
        invalidateNested(*layout());
        updateGeometry();
    }
    followPointer();
    update();
}

void EventView::bindItem() {
    if (const auto& link = viewModel_->link) {
        const bool isMeeting = link->isMeeting;
        rx::qt::bind(viewModel_->isInProgress, this, [this, isMeeting](bool running) {
            linkBtn_->setImage(linkButtonImage(isMeeting, running));
        }).disposedBy(itemBindings_);
    }

    if (!viewModel_->type.isBirthday()) {
        rx::qt::bind(viewModel_->isFaded, this, [this](bool faded) {
            fade_->setOpacity(faded ? 0.5 : 1.0);
        }).disposedBy(itemBindings_);
        rx::qt::bind(viewModel_->progress, this, [this](const std::optional<double>& fraction) {
            if (fraction) {
                fraction_ = fraction;
                placeProgressLine();
            }
        }).disposedBy(itemBindings_);
        rx::qt::bind(viewModel_->isInProgress, this, [this](bool running) {
            progress_->setVisible(running);
        }).disposedBy(itemBindings_);
    }

    rx::qt::bind(viewModel_->backgroundColor, this, [this](const Color& color) {
        background_ = toQColor(color);
        showsStripes_ = false;
        update();
    }).disposedBy(itemBindings_);
}

bool EventView::setUpContent() {
    bool changed = false;
    setContextMenu(viewModel_->contextMenuViewModel());
    const EventType type = viewModel_->type;
    if (type.isEvent() && type.status() == EventStatus::pending) {
        showsStripes_ = true;
    }
    const Icon icon = type.isReminder() ? Icon::bell : type.isBirthday() ? Icon::gift : Icon::none;
    if (icon != iconShown_) {
        if (icon == Icon::bell) {
            icon_->setPixmap(symbol(controls::SymbolImages::bellFill(),
                                    controls::systemColor(controls::SystemColor::headerText), 10));
        } else if (icon == Icon::gift) {
            icon_->setPixmap(
                symbol(controls::SymbolImages::gift(), controls::systemColor(controls::SystemColor::red), 10));
        } else {
            icon_->clear();
        }
        setShown(*icon_, icon != Icon::none);
        iconShown_ = icon;
        changed = true;
    }
    if (title_->font().strikeOut() != viewModel_->isDeclined) {
        QFont titleFont = title_->font();
        titleFont.setStrikeOut(viewModel_->isDeclined);
        title_->setFont(titleFont);
        changed = true;
    }
    changed |= setText(*title_, controls::displayLine(viewModel_->title, controls::rowTitleCharacters));
    if (const QString subtitle = controls::displayLine(viewModel_->subtitle, controls::nameCharacters);
        subtitle != subtitle_->fullText()) {
        subtitle_->setFullText(subtitle);
        changed = true;
    }
    changed |= setText(*duration_, QString::fromStdString(viewModel_->duration));
    const bool hidesSubtitle = subtitle_->isEmpty();
    const bool hidesLink = !viewModel_->link.has_value();
    changed |= setShown(*subtitle_, !hidesSubtitle);
    changed |= setShown(*duration_, !duration_->isEmpty());
    changed |= setShown(*linkBtn_, !hidesLink);
    // The line's two views change only with the item, so the line follows them here.
    changed |= setShown(*subtitleLine_, !(hidesSubtitle && hidesLink));
    return changed;
}

int EventView::heightForWidth(int width) const {
    // The title wraps: the row grows with it.
    return layout()->totalHeightForWidth(width);
}

void EventView::setContextMenu(std::optional<AnyContextMenuViewModel> viewModel) {
    contextMenu_.reset();
    contextMenuViewModel_ = std::move(viewModel);
    // Focus lets Return and Space (the details) and the Menu key reach the row.
    setFocusPolicy(Qt::TabFocus);
}

void EventView::showContextMenu(QPoint globalPosition) {
    if (!contextMenuViewModel_) {
        return;
    }
    if (!contextMenu_) {
        // Built on first use: a list of many rows would otherwise build a menu per row that
        // is hardly ever opened.
        contextMenu_ = makeContextMenu(*contextMenuViewModel_, this);
        // Bound for as long as the menu, which goes with the item: a row given another item
        // shows nothing of the previous item's actions.
        bindContextMenuOutcomes(*contextMenuViewModel_, contextMenu_.get(), [this](const ContextMenuOutcome& outcome) {
            if (!outcome.succeeded) {
                showActionAlert(window(), outcome.errorMessage);
            } else if (outcome.opened) {
                emit itemOpened();
            }
        });
    }
    contextMenu_->popup(globalPosition);
}

void EventView::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenuViewModel_) {
        event->ignore();
        return;
    }
    // From the keyboard the menu hangs below the row's leading edge; from the pointer it opens
    // where the pointer is.
    showContextMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                : mapToGlobal(QPoint(0, height())));
    event->accept();
}

void EventView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Focus given as the popover opens, or by a click, is not drawn: a row would look picked
    // while the pointer is elsewhere.
    const Qt::FocusReason reason = event->reason();
    focusRing_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    update();
}

void EventView::keyPressEvent(QKeyEvent* event) {
    // Where the ring is, Return and Space do what a click does.
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        openDetails();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EventView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    focusRing_ = false;
    update();
}

void EventView::followPointer() {
    if (!hovered_) {
        return;
    }
    const bool inside = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
    if (!inside) {
        hovered_ = false;
        update();
    }
}

void EventView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    followPointer();
}

void EventView::placeProgressLine() {
    if (!fraction_) {
        return;
    }
    const double top = std::max(height() * *fraction_ - 0.5, 1.0);
    progress_->setGeometry(0, static_cast<int>(top), width(), 1);
}

void EventView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
}

void EventView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void EventView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeProgressLine();
    followPointer();
}

void EventView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 2, 2);
    if (showsStripes_) {
        painter.fillPath(shape, pendingStripes());
    } else if (background_.alpha() > 0) {
        painter.fillPath(shape, background_);
    }
    if (hovered_) {
        QColor hover(Qt::gray);
        hover.setAlphaF(0.2F);
        painter.fillPath(shape, hover);
    }
    if (focusRing_ && hasFocus()) {
        QColor ring = controls::systemColor(controls::SystemColor::accent);
        ring.setAlphaF(0.8F);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    }
}

void EventView::openDetails() {
    if (details_) {
        return; // one popover per row at a time
    }
    details_ = showEventDetails(*this, viewModel_->makeDetailsViewModel());
    if (details_) {
        // Runs only while this row exists: a row replaced while its details were open is
        // never touched.
        details_->whenReleased(this, [this] {
            if (QApplication::activeWindow() == nullptr && window() != nullptr) {
                window()->activateWindow();
            }
        });
    }
}

QPointer<controls::Popover> showEventDetails(QWidget& anchor, std::shared_ptr<EventDetailsViewModel> details) {
    auto popover = controls::Popover::create(std::make_unique<EventDetailsView>(std::move(details)),
                                             controls::PopoverBehavior::transient);
    // Beside the frame of the window holding the row (the main popover), level with the row:
    // a row's own edges lie inside that window's margin, so the details would cover it.
    const QRect row(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    const QRect frame = anchor.window()->frameGeometry();
    popover->showBeside(QRect(frame.left(), row.top(), frame.width(), row.height()));
    return popover;
}

} // namespace vantor::eventviews
