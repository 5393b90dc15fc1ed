#include "events/view/EventDetailsView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "controls/DisplayText.h"
#include "controls/Fonts.h"
#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "controls/Palette.h"
#include "controls/Popover.h"
#include "controls/Spacers.h"
#include "controls/SymbolImages.h"
#include "controls/Tint.h"
#include "controls/TruncatingLabel.h"
#include "core/text/LocalizedTexts.h"
#include "events/view/ActionAlert.h"
#include "events/view/ContextMenuResults.h"
#include "events/view/NotesDocument.h"
#include "events/view/ViewSymbols.h"
#include "events/view/contextmenu/ContextMenu.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::eventviews {
namespace {

constexpr int margin = 12;
// The widest the details column gets; the popover is this and its margins at most.
constexpr int columnWidth = 376;

QWidget* separator() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, controls::systemColor(controls::SystemColor::tertiaryLabel));
    line->setPalette(palette);
    return line;
}

// A selectable line of the details that wraps at word boundaries. A word wider than the
// column is cut at its edge rather than widening the column past the popover, where it would
// take the ends of every other line, the notes and the buttons with it.
//
// It asks for the width of its text on one line, up to the column's: QLabel's own hint for
// wrapped text is a narrow block, which would make the popover pick a narrow width and wrap
// "AM" onto a line of its own, split a link that fits, and cut the participants' names.
class DetailLabel final : public controls::Label {
public:
    using Label::Label;
    QSize minimumSizeHint() const override { return {0, Label::minimumSizeHint().height()}; }
    QSize sizeHint() const override {
        const QMargins margins = contentsMargins();
        const int oneLine = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) +
                            2 * margin() + margins.left() + margins.right() + 1;
        const int width = std::min(oneLine, columnWidth);
        return {width, heightForWidth(width)};
    }
};

controls::Label* detailLabel(const QString& text, double points) {
    auto* label = new DetailLabel(text);
    label->setFont(controls::systemFont(points));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

struct StatusLook {
    const QImage* image;
    controls::SystemColor color;
    bool gray;
};

StatusLook statusLook(EventStatus status) {
    switch (status) {
    case EventStatus::accepted:
        return {&controls::SymbolImages::checkmarkCircle(), controls::SystemColor::green, false};
    case EventStatus::maybe:
        return {&controls::SymbolImages::questionmarkCircle(), controls::SystemColor::orange, false};
    case EventStatus::declined:
        return {&controls::SymbolImages::xCircle(), controls::SystemColor::red, false};
    case EventStatus::pending:
    case EventStatus::unknown:
        break;
    }
    return {&controls::SymbolImages::pendingQuestionmarkCircle(), controls::SystemColor::secondaryLabel, true};
}

QColor lookColor(const StatusLook& look) { return look.gray ? QColor(Qt::gray) : controls::systemColor(look.color); }

// The notes: selectable, links opened only by the calendar-link rule, nothing loaded. They
// wrap at the width the browser is given, and the browser is as tall as they are at that
// width: they never scroll on their own, the details column scrolls them.
class NotesBrowser final : public QTextBrowser {
public:
    NotesBrowser(const std::string& notes, const QFont& font, const QColor& color, int widestText) :
          measured_(notes, font, color), preferredTextWidth_(preferredTextWidth(measured_, widestText)) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setDocument(new NotesDocument(notes, font, color, this));
    }

    QVariant loadResource(int, const QUrl&) override { return {}; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int frame = 2 * frameWidth();
        return textHeightAt(width - frame) + frame;
    }
    // As wide as the widest line when the notes wrap at the widest text width.
    QSize sizeHint() const override {
        const int width = preferredTextWidth_ + 2 * frameWidth();
        return {width, heightForWidth(width)};
    }

private:
    static int preferredTextWidth(QTextDocument& document, int widestText) {
        document.setTextWidth(widestText);
        return std::min(static_cast<int>(std::ceil(document.idealWidth())), widestText);
    }

    // The height of the notes wrapped at a text width, measured on a copy of the shown
    // document so that the shown one keeps the layout of the browser's own width.
    int textHeightAt(int textWidth) const {
        const auto known = heights_.find(textWidth);
        if (known != heights_.end()) {
            return known->second;
        }
        measured_.setTextWidth(textWidth);
        const int height = static_cast<int>(std::ceil(measured_.size().height()));
        heights_.emplace(textWidth, height);
        return height;
    }

    mutable NotesDocument measured_;
    mutable std::map<int, int> heights_; // by text width; the notes never change
    const int preferredTextWidth_;
};

// The details column in a scroll area as tall as the column at its width, but no taller
// than `tallest`: a longer column scrolls.
class ColumnScrollArea final : public QScrollArea {
public:
    ColumnScrollArea(QWidget* column, int tallest) : tallest_(tallest) {
        setWidget(column);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false); // the popover's background shows through
        column->setAutoFillBackground(false);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int frame = 2 * frameWidth();
        const QWidget* column = widget();
        const int full =
            column->hasHeightForWidth() ? column->heightForWidth(width - frame) : column->sizeHint().height();
        return std::min(full, tallest_) + frame;
    }
    QSize sizeHint() const override {
        const int width = QScrollArea::sizeHint().width();
        return {width, heightForWidth(width)};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            fitScrollBar(size());
        }
        return QScrollArea::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override {
        fitScrollBar(event->size());
        QScrollArea::resizeEvent(event);
    }

private:
    // The scroll bar shows only when the column is taller than the area at the area's full
    // width: one shown "as needed" takes its width from the column first, which wraps the
    // notes and the labels that fitted and makes the column taller than it is.
    void fitScrollBar(QSize size) {
        const QWidget* column = widget();
        if (column == nullptr) {
            return;
        }
        const int inner = 2 * frameWidth();
        const int width = size.width() - inner;
        const int full = column->hasHeightForWidth() ? column->heightForWidth(width) : column->sizeHint().height();
        setVerticalScrollBarPolicy(full <= size.height() - inner ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    }

    const int tallest_;
};

// The participants: as wide as their names and icons need (and room for a scroll bar), up to
// the column's width, so that the popover widens for them rather than cutting them.
class ParticipantsScrollArea final : public QScrollArea {
public:
    QSize sizeHint() const override {
        const QWidget* list = widget();
        const QSize hint = QScrollArea::sizeHint();
        if (list == nullptr) {
            return hint;
        }
        return {std::min(list->sizeHint().width() + 20 + 2 * frameWidth(), columnWidth), hint.height()};
    }
};

} // namespace

EventDetailsView::EventDetailsView(std::shared_ptr<EventDetailsViewModel> viewModel, QWidget* parent) :
      QWidget(parent), viewModel_(std::move(viewModel)) {
    pointerPoll_.setInterval(pointerPollInterval);
    connect(&pointerPoll_, &QTimer::timeout, this, &EventDetailsView::checkPointer);
    setMaximumWidth(margin + columnWidth + margin);
    auto* detailsColumn = new QWidget;
    auto* details = new QVBoxLayout(detailsColumn);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(6);
    setUpTitleAndDetails(*details);
    setUpParticipants(*details);
    setUpNotes(*details);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const int tallest = screen != nullptr ? static_cast<int>(screen->availableGeometry().height() * 0.8) : 600;
    auto* scroll = new ColumnScrollArea(detailsColumn, tallest);

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(margin, margin, margin, margin);
    content->addWidget(scroll);
    setUpOptions(*content);
    setUpMaterial();
    if (optionsButton_ != nullptr) {
        if (const auto menu = viewModel_->contextMenuViewModel()) {
            bindContextMenu(*menu);
        }
    }
}

// As wide as the content wants, up to the widest, and as tall as the content is at that
// width: wrapped labels and notes are taller in a narrower popover.
QSize EventDetailsView::sizeHint() const {
    const QSize hint = QWidget::sizeHint();
    const int width = std::min(hint.width(), maximumWidth());
    return {width, hasHeightForWidth() ? heightForWidth(width) : hint.height()};
}

void EventDetailsView::setUpMaterial() {
    rx::qt::bind(viewModel_->popoverMaterial(), this, [this](PopoverMaterial material) {
        material_ = material;
        applyMaterial();
    });
}

// The popover that shows this view takes the latest material; a view in no popover has no
// background of its own.
void EventDetailsView::applyMaterial() {
    if (!material_) {
        return;
    }
    if (auto* popover = qobject_cast<controls::Popover*>(window())) {
        popover->setMaterial(*material_);
    }
}

bool EventDetailsView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        applyMaterial();
    }
    return QWidget::event(event);
}

void EventDetailsView::bindContextMenu(const AnyContextMenuViewModel& menuViewModel) {
    optionsMenu_ = makeContextMenu(menuViewModel, this);
    connect(optionsButton_, &QPushButton::clicked, this, &EventDetailsView::showOptionsMenu);
    bindContextMenuOutcomes(menuViewModel, this, [this](const ContextMenuOutcome& outcome) {
        if (!outcome.succeeded) {
            reportActionError(outcome.errorMessage); // the popover stays open
            return;
        }
        if (QWidget* shown = window()) {
            shown->close(); // the details popover goes once the action is done
        }
    });
}

void EventDetailsView::showOptionsMenu() {
    if (optionsMenu_ && optionsButton_ != nullptr) {
        optionsMenu_->popup(optionsButton_->mapToGlobal(QPoint(0, optionsButton_->height())));
    }
}

EventDetailsView::~EventDetailsView() {
    if (reportedShown_) {
        viewModel_->setShowing(false);
    }
}

void EventDetailsView::setUpTitleAndDetails(QVBoxLayout& details) {
    const auto& model = *viewModel_;
    if (!model.title.empty()) {
        header_ = new QWidget;
        auto* line = new QHBoxLayout(header_);
        line->setContentsMargins(0, 0, 0, 0);
        auto* title = detailLabel(controls::displayLine(model.title, controls::detailsTextCharacters), 16);
        title->forceVibrancy = false;
        line->addWidget(title, 1);
        if (model.type.isBirthday() || model.type.isReminder()) {
            auto* icon = new QLabel;
            icon->setPixmap(
                model.type.isBirthday()
                    ? symbol(controls::SymbolImages::gift(), controls::systemColor(controls::SystemColor::red), 14)
                    : symbol(controls::SymbolImages::bellFill(),
                             controls::systemColor(controls::SystemColor::headerText), 12));
            line->addWidget(icon, 0, Qt::AlignTop);
        }
        if (const auto& link = model.link) {
            linkBtn_ = new controls::ImageButton({}, Qt::PointingHandCursor);
            const bool isMeeting = link->isMeeting;
            rx::qt::bind(model.isInProgress, linkBtn_, [button = linkBtn_, isMeeting](bool running) {
                button->setImage(linkButtonImage(isMeeting, running));
            });
            connect(linkBtn_, &QAbstractButton::clicked, this, [model = viewModel_] { model->openLink(); });
            line->addWidget(linkBtn_, 0, Qt::AlignTop);
        }
        details.addWidget(header_);
    }
    for (const auto& [text, points] : {std::pair{&model.url, 12.0}, {&model.location, 12.0}, {&model.duration, 13.0}}) {
        if (!text->empty()) {
            details.addWidget(separator());
            details.addWidget(detailLabel(controls::displayText(*text, controls::detailsTextCharacters), points));
        }
    }
}

void EventDetailsView::setUpParticipants(QVBoxLayout& details) {
    if (viewModel_->participants.empty()) {
        return;
    }
    auto* list = new QWidget;
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    for (const auto& participant : viewModel_->participants) {
        auto* row = new QHBoxLayout;
        const auto look = statusLook(participant.status);
        auto* icon = new QLabel;
        icon->setPixmap(symbol(*look.image, lookColor(look), 12));
        QString text = controls::displayLine(participant.name.str(), controls::nameCharacters);
        if (participant.isOrganizer)
            text += QString::fromStdString(" (" + texts::eventDetailsParticipantOrganizer() + ")");
        if (participant.isCurrentUser) text += QString::fromStdString(" (" + texts::eventDetailsParticipantMe() + ")");
        auto* name = new controls::TruncatingLabel(text, Qt::ElideMiddle);
        name->setFont(controls::systemFont(12));
        name->setTextFormat(Qt::PlainText);
        name->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(icon);
        row->addWidget(name, 1);
        stack->addLayout(row);
    }
    auto* scroll = new ParticipantsScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false); // the popover's background shows through
    list->setAutoFillBackground(false);
    list->adjustSize();
    scroll->setFixedHeight(std::min(list->sizeHint().height(), 222));
    participants_ = scroll;
    details.addWidget(separator());
    details.addWidget(scroll);
}

void EventDetailsView::setUpNotes(QVBoxLayout& details) {
    if (viewModel_->notes.empty()) {
        return;
    }
    notes_ = new NotesBrowser(viewModel_->notes, controls::systemFont(13),
                              controls::systemColor(controls::SystemColor::label), columnWidth);
    connect(notes_, &QTextBrowser::anchorClicked, this, [model = viewModel_](const QUrl& url) {
        model->openNotesLink(url.toString(QUrl::FullyEncoded).toStdString());
    });
    details.addWidget(separator());
    details.addWidget(notes_);
}

void EventDetailsView::setUpOptions(QVBoxLayout& content) {
    const auto& model = *viewModel_;
    QString labelText;
    if (model.type.isReminder()) {
        optionsButton_ = new QPushButton(QString::fromStdString(texts::reminderOptionsButton()));
        optionsButton_->setIcon(QIcon(QPixmap::fromImage(controls::tinted(
            controls::SymbolImages::chevronDown(), controls::systemColor(controls::SystemColor::label)))));
        optionsButton_->setLayoutDirection(Qt::RightToLeft); // the chevron after the title
    } else if (model.type.isEvent() && model.status != EventStatus::unknown) {
        const auto look = statusLook(model.status);
        const std::string& title = model.status == EventStatus::accepted  ? texts::eventStatusAccepted()
                                   : model.status == EventStatus::maybe   ? texts::eventStatusMaybe()
                                   : model.status == EventStatus::pending ? texts::eventStatusPending()
                                                                          : texts::eventStatusDeclined();
        optionsButton_ = new QPushButton(QString::fromStdString(title));
        optionsButton_->setIcon(QIcon(QPixmap::fromImage(controls::tinted(*look.image, lookColor(look)))));
        labelText = QString::fromStdString(texts::eventStatusLabel());
    } else {
        return; // birthdays and events without an answer have no options row
    }
    optionsButton_->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 0);
    auto* label = new controls::Label(labelText);
    label->setStyleSheet(
        QString("color: %1").arg(controls::systemColor(controls::SystemColor::secondaryLabel).name(QColor::HexArgb)));
    row->addStretch(1);
    row->addWidget(label);
    row->addWidget(optionsButton_);
    content.addLayout(row);
}

void EventDetailsView::reportActionError(const std::string& message) { showActionAlert(this, message); }

void EventDetailsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    pointerPoll_.start();
    if (!reportedShown_) {
        reportedShown_ = true;
        viewModel_->setShowing(true);
    }
}

void EventDetailsView::checkPointer() {
    QWidget* shown = window();
    if (shown == nullptr || !shown->isVisible()) {
        return;
    }
    const QScreen* screen = shown->screen();
    if (screen != nullptr && !screen->geometry().contains(QCursor::pos())) {
        shown->close();
    }
}

void EventDetailsView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (QWidget* shown = window()) {
            shown->close();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void EventDetailsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pointerPoll_.stop();
    if (reportedShown_) {
        reportedShown_ = false;
        viewModel_->setShowing(false);
    }
}

} // namespace vantor::eventviews
