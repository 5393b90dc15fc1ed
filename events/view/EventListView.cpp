#include "events/view/EventListView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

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

// The spare views of each kind that a list keeps for later lists; more go.
constexpr std::size_t spareViewsKept = 128;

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
      QWidget(parent), fade_(new QGraphicsOpacityEffect(this)), gap_(nullptr) {
    auto* stack = new QWidget(this);
    auto* layout = new QHBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* ellipsis = new controls::Label(QString::fromUtf8("\u22EE"), stack);
    ellipsis->setFont(smallFont());
    ellipsis->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    gap_ = new controls::Label(stack);
    gap_->setFont(smallFont());
    gap_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gap_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(ellipsis);
    layout->addWidget(gap_);
    layout->addWidget(controls::makeFlexibleSpacer().release(), 1);
    stack->setGraphicsEffect(fade_);
    setInterval(text, isOver);
    controls::pinSubview(*this, *stack, 0);
}

void EventIntervalView::setInterval(const std::string& text, const rx::Observable<bool>& isOver) {
    binding_ = rx::DisposeBag(); // the previous gap's
    if (const QString gap = QString::fromStdString(text); gap_->text() != gap) {
        gap_->setText(gap);
    }
    fade_->setOpacity(1.0);
    rx::qt::bind(isOver, this, [this](bool over) { fade_->setOpacity(over ? 0.5 : 1.0); }).disposedBy(binding_);
}

double EventIntervalView::opacity() const { return fade_->opacity(); }

EventSectionView::EventSectionView(const std::string& title, QWidget* parent) :
      QWidget(parent), title_(new controls::Label(QString::fromStdString(title), this)) {
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    title_->setFont(smallFont());
    QPalette secondary = title_->palette();
    secondary.setColor(QPalette::WindowText, controls::systemColor(controls::SystemColor::secondaryLabel));
    title_->setPalette(secondary);
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    stack->addWidget(controls::makeFlexibleSpacer().release());
    stack->addWidget(new SeparatorLine, 1, Qt::AlignVCenter); // both lines stretch alike: equal lengths
    stack->addWidget(title_, 0, Qt::AlignVCenter);
    stack->addWidget(new SeparatorLine, 1, Qt::AlignVCenter);
    stack->addWidget(controls::makeFlexibleSpacer().release());
}

void EventSectionView::setTitle(const std::string& title) {
    if (const QString text = QString::fromStdString(title); title_->text() != text) {
        title_->setText(text);
    }
}

namespace {

// The next view of the kind to reuse, counted in `used`: the next one the list shows, else
// a spare one, back in the list and to be shown (in `shownAnew`); none when there is none.
template <class View>
View* reusableView(RowViews<View>& views, std::size_t& used, QWidget& list, std::vector<QWidget*>& shownAnew) {
    if (used < views.shown.size()) {
        return views.shown[used++];
    }
    while (!views.spare.empty()) {
        const QPointer<View> spare = views.spare.back();
        views.spare.pop_back();
        if (spare) {
            spare->setParent(&list);
            views.shown.push_back(spare);
            ++used;
            shownAnew.push_back(spare);
            return spare;
        }
    }
    return nullptr;
}

// A view made for the list, counted in `used` and to be shown.
template <class View>
View* madeView(View* view, RowViews<View>& views, std::size_t& used, std::vector<QWidget*>& shownAnew) {
    views.shown.push_back(view);
    ++used;
    shownAnew.push_back(view);
    return view;
}

// Hides the views past the first `used`, lets go of what they show and keeps them (up to
// spareViewsKept) in the holder.
template <class View, class Release>
void keepSpare(RowViews<View>& views, std::size_t used, QWidget& holder, Release release) {
    for (std::size_t i = used; i < views.shown.size(); ++i) {
        View* view = views.shown[i];
        if (view == nullptr) {
            continue;
        }
        view->hide();
        release(*view);
        if (views.spare.size() < spareViewsKept) {
            view->setParent(&holder);
            views.spare.emplace_back(view);
        } else {
            view->deleteLater();
        }
    }
    views.shown.resize(std::min(used, views.shown.size()));
}

template <class View>
void dropDeleted(RowViews<View>& views) {
    std::erase_if(views.shown, [](const QPointer<View>& view) { return view.isNull(); });
}

// Puts the views into the stack in their order, unless it holds them so already.
void arrange(QBoxLayout& stack, const std::vector<QWidget*>& views) {
    bool same = stack.count() == static_cast<int>(views.size());
    for (int i = 0; same && i < stack.count(); ++i) {
        same = stack.itemAt(i)->widget() == views[static_cast<std::size_t>(i)];
    }
    if (same) {
        return;
    }
    while (QLayoutItem* item = stack.takeAt(0)) {
        delete item; // a taken item belongs to the caller; its widget does not go with it
    }
    for (QWidget* view : views) {
        stack.addWidget(view);
    }
}

} // namespace

} // namespace vantor::eventviews

namespace vantor {

EventListView::EventListView(std::shared_ptr<EventListViewModel> viewModel, QWidget* parent) :
      QWidget(parent), viewModel_(std::move(viewModel)), contentStackView_(nullptr) {
    // The stack is the view's own layout, edge to edge, so that rows whose titles wrap pass
    // their height for the width up to whatever sizes the list.
    contentStackView_ = new QVBoxLayout(this);
    contentStackView_->setContentsMargins(0, 0, 0, 0);
    contentStackView_->setSpacing(6);
    spareHolder_ = std::make_unique<QWidget>();
    rx::qt::bind(viewModel_->viewModels(), this, [this](const std::vector<EventListItem>& items) {
        // The stack stays off while the rows change and lays them out once after (each row
        // shown into a visible list would lay the whole list out again); rows whose content
        // stayed the same are not laid out again.
        contentStackView_->setEnabled(false);
        std::vector<QWidget*> shownAnew;
        const auto views = reusedItemViews(items, shownAnew);
        eventviews::arrange(*contentStackView_, views);
        // Shown now rather than in a later turn, so that the new rows count in the height
        // the list reports with contentChanged.
        for (QWidget* view : shownAnew) {
            view->show();
        }
        contentStackView_->setEnabled(true);
        if (isVisible()) {
            contentStackView_->activate();
        }
        setHidden(items.empty());
        emit contentChanged();
    });
}

EventListView::~EventListView() = default;

std::vector<QWidget*> EventListView::reusedItemViews(const std::vector<EventListItem>& items,
                                                     std::vector<QWidget*>& shownAnew) {
    using namespace eventviews;
    dropDeleted(sections_);
    dropDeleted(intervals_);
    dropDeleted(events_);
    std::size_t sections = 0;
    std::size_t intervals = 0;
    std::size_t events = 0;
    std::vector<QWidget*> views;
    views.reserve(items.size());
    for (const auto& item : items) {
        if (const auto* section = std::get_if<eventlist::Section>(&item)) {
            auto* view = reusableView(sections_, sections, *this, shownAnew);
            if (view != nullptr) {
                view->setTitle(section->title);
            } else {
                view = madeView(new EventSectionView(section->title, this), sections_, sections, shownAnew);
            }
            views.push_back(view);
        } else if (const auto* interval = std::get_if<eventlist::Interval>(&item)) {
            auto* view = reusableView(intervals_, intervals, *this, shownAnew);
            if (view != nullptr) {
                view->setInterval(interval->duration, interval->isOver);
            } else {
                view = madeView(new EventIntervalView(interval->duration, interval->isOver, this), intervals_,
                                intervals, shownAnew);
            }
            views.push_back(view);
        } else {
            const auto& row = std::get<eventlist::Event>(item).viewModel;
            auto* view = reusableView(events_, events, *this, shownAnew);
            if (view != nullptr) {
                view->setViewModel(row);
            } else {
                view = madeView(makeEventView(row, this), events_, events, shownAnew);
            }
            views.push_back(view);
        }
    }
    keepSpareViews(sections, intervals, events);
    return views;
}

void EventListView::keepSpareViews(std::size_t sections, std::size_t intervals, std::size_t events) {
    using namespace eventviews;
    keepSpare(sections_, sections, *spareHolder_, [](EventSectionView&) {});
    keepSpare(intervals_, intervals, *spareHolder_, [](EventIntervalView& view) { view.releaseInterval(); });
    keepSpare(events_, events, *spareHolder_, [](EventView& view) { view.releaseItem(); });
}

eventviews::EventView* EventListView::makeEventView(std::shared_ptr<const EventViewModel> viewModel, QWidget* parent) {
    auto* row = new eventviews::EventView(std::move(viewModel), parent);
    connect(row, &eventviews::EventView::itemOpened, this, &EventListView::itemOpened);
    return row;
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
            views.push_back(makeEventView(std::get<eventlist::Event>(item).viewModel));
        }
    }
    return views;
}

QWidget* EventListView::makeSectionView(const std::string& title) { return new eventviews::EventSectionView(title); }

void EventListView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    for (auto* row : findChildren<eventviews::EventView*>(Qt::FindDirectChildrenOnly)) {
        row->followPointer();
    }
}

QWidget* EventListView::makeSeparator() { return new eventviews::SeparatorLine; }

} // namespace vantor
