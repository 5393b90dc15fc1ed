#include "events/view/EventListView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/Fonts.h"
#include "controls/Label.h"
#include "controls/Layout.h"
#include "controls/Palette.h"
#include "controls/Spacers.h"
#include "events/view/EventView.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::eventviews {
namespace {

QFont smallFont() { return controls::systemFont(10); }

// A one-point line in the tertiary label colour.
class SeparatorLine final : public QWidget {
public:
    SeparatorLine() {
        setFixedHeight(1);
        setMinimumWidth(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAutoFillBackground(true);
        QPalette line = palette();
        line.setColor(QPalette::Window, controls::systemColor(controls::SystemColor::tertiaryLabel));
        setPalette(line);
    }
};

} // namespace

EventIntervalView::EventIntervalView(const std::string& text, const rx::Observable<bool>& isOver, QWidget* parent) :
      QWidget(parent), fade_(new QGraphicsOpacityEffect(this)) {
    auto* stack = new QWidget(this);
    auto* layout = new QHBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* ellipsis = new controls::Label(QString::fromUtf8("\u22EE"), stack);
    ellipsis->setFont(smallFont());
    ellipsis->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* gap = new controls::Label(QString::fromStdString(text), stack);
    gap->setFont(smallFont());
    gap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(ellipsis);
    layout->addWidget(gap);
    layout->addWidget(controls::makeFlexibleSpacer().release(), 1);
    fade_->setOpacity(1.0);
    stack->setGraphicsEffect(fade_);
    rx::qt::bind(isOver, this, [this](bool over) { fade_->setOpacity(over ? 0.5 : 1.0); });
    controls::pinSubview(*this, *stack, 0);
}

double EventIntervalView::opacity() const { return fade_->opacity(); }

} // namespace vantor::eventviews

namespace vantor {

EventListView::EventListView(std::shared_ptr<EventListViewModel> viewModel, QWidget* parent) :
      QWidget(parent), viewModel_(std::move(viewModel)), contentStackView_(nullptr) {
    // The stack is the view's own layout, edge to edge, so that rows whose titles wrap pass
    // their height for the width up to whatever sizes the list.
    contentStackView_ = new QVBoxLayout(this);
    contentStackView_->setContentsMargins(0, 0, 0, 0);
    contentStackView_->setSpacing(6);
    rx::qt::bind(viewModel_->viewModels(), this, [this](const std::vector<EventListItem>& items) {
        const auto views = listItemViews(items);
        controls::replaceArrangedSubviews(*contentStackView_, views);
        // Shown now rather than in a later turn, so that the new rows count in the height
        // the list reports with contentChanged. Each row shown into a visible list would lay
        // the whole list out again: the stack stays off while they are shown and lays them
        // out once after.
        contentStackView_->setEnabled(false);
        for (QWidget* view : views) {
            view->show();
        }
        contentStackView_->setEnabled(true);
        contentStackView_->invalidate();
        if (isVisible()) {
            contentStackView_->activate();
        }
        setHidden(items.empty());
        emit contentChanged();
    });
}

int EventListView::preferredHeight(int width) const {
    // Asked of each row rather than of the stack, whose cached heights follow a new list
    // only a turn later.
    const QMargins margins = contentStackView_->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    int height = 0;
    int rows = 0;
    for (int i = 0; i < contentStackView_->count(); ++i) {
        const QWidget* row = contentStackView_->itemAt(i)->widget();
        if (row == nullptr || (row->isHidden() && row->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
            continue;
        }
        height += row->hasHeightForWidth() ? row->heightForWidth(inner) : row->sizeHint().height();
        ++rows;
    }
    if (rows == 0) {
        return 0;
    }
    return height + contentStackView_->spacing() * (rows - 1) + margins.top() + margins.bottom();
}

std::vector<QWidget*> EventListView::listItemViews(const std::vector<EventListItem>& items) {
    std::vector<QWidget*> views;
    views.reserve(items.size());
    for (const auto& item : items) {
        if (const auto* section = std::get_if<eventlist::Section>(&item)) {
            views.push_back(makeSectionView(section->title));
        } else if (const auto* interval = std::get_if<eventlist::Interval>(&item)) {
            views.push_back(new eventviews::EventIntervalView(interval->duration, interval->isOver));
        } else {
            auto* row = new eventviews::EventView(std::get<eventlist::Event>(item).viewModel);
            connect(row, &eventviews::EventView::itemOpened, this, &EventListView::itemOpened);
            views.push_back(row);
        }
    }
    return views;
}

QWidget* EventListView::makeSectionView(const std::string& title) {
    auto* section = new QWidget;
    auto* stack = new QHBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* label = new controls::Label(QString::fromStdString(title), section);
    label->setFont(eventviews::smallFont());
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, controls::systemColor(controls::SystemColor::secondaryLabel));
    label->setPalette(secondary);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    stack->addWidget(controls::makeFlexibleSpacer().release());
    stack->addWidget(makeSeparator(), 1, Qt::AlignVCenter); // both lines stretch alike: equal lengths
    stack->addWidget(label, 0, Qt::AlignVCenter);
    stack->addWidget(makeSeparator(), 1, Qt::AlignVCenter);
    stack->addWidget(controls::makeFlexibleSpacer().release());
    return section;
}

void EventListView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    for (auto* row : findChildren<eventviews::EventView*>(Qt::FindDirectChildrenOnly)) {
        row->followPointer();
    }
}

QWidget* EventListView::makeSeparator() { return new eventviews::SeparatorLine; }

} // namespace vantor
