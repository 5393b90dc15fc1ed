#include "shell/popover/view/PopoverContentView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "controls/Fonts.h"
#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "controls/Spacers.h"
#include "controls/SymbolImages.h"
#include "events/model/EventListViewModel.h"
#include "events/view/EventListView.h"
#include "grid/model/CalendarViewModel.h"
#include "grid/view/CalendarView.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"
#include "shell/popover/view/EventListScrollView.h"

namespace vantor::shell::popover {

namespace {

constexpr int margin = 8;
constexpr int stackSpacing = 4;
constexpr double heightLimitFactor = 0.9;
constexpr int buttonSize = 22;
constexpr QSize smallSymbol(12, 12);
constexpr QSize largeSymbol(18, 18);

controls::ImageButton* makeButton(QWidget& parent) {
    auto* button = new controls::ImageButton(QImage(), Qt::PointingHandCursor, &parent); // owned by the view
    button->setFixedSize(buttonSize, buttonSize);
    return button;
}

// The search field draws no focus ring: the caret says where typing goes.
class SearchField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void initStyleOption(QStyleOptionFrame* option) const override {
        QLineEdit::initStyleOption(option);
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

PopoverContentView::PopoverContentView(rx::Observable<double> screenHeight) :
      screenHeight_(std::move(screenHeight)), view_(std::make_unique<QWidget>()),
      mainStackView_(new QWidget(view_.get())), mainStackLayout_(new QVBoxLayout(mainStackView_)),
      titleLabel_(new controls::Label(view_.get())), searchInput_(new SearchField(view_.get())),
      prevBtn_(makeButton(*view_)), resetBtn_(makeButton(*view_)), nextBtn_(makeButton(*view_)),
      pinBtn_(makeButton(*view_)), remindersBtn_(makeButton(*view_)), calendarBtn_(makeButton(*view_)),
      settingsBtn_(makeButton(*view_)) {
    view_->setObjectName(QStringLiteral("mainView"));
}

PopoverContentView::~PopoverContentView() = default;

void PopoverContentView::makeCalendarView(const CalendarViewModel& viewModel,
                                          rx::Observer<std::optional<TimePoint>> hoveredDate,
                                          rx::Observer<TimePoint> dateClick, rx::Observer<TimePoint> dateDoubleClick) {
    calendarViewModel_ = &viewModel;
    calendarView_ = new grid::view::CalendarView(viewModel, std::move(hoveredDate), std::move(dateClick),
                                                 std::move(dateDoubleClick), view_.get()); // owned by the view
}

void PopoverContentView::makeEventListView(std::shared_ptr<EventListViewModel> viewModel) {
    eventListView_ = new EventListView(std::move(viewModel), view_.get()); // owned by the view
    eventListView_->setObjectName(QStringLiteral("eventList"));
}

QWidget& PopoverContentView::calendarView() const { return *calendarView_; }

void PopoverContentView::loadView() {
    if (viewLoaded_) {
        return;
    }
    viewLoaded_ = true;
    mainStackLayout_->setContentsMargins(0, 0, 0, 0);
    mainStackLayout_->setSpacing(stackSpacing);
    // The header, the search field and the grid: the search field keeps 4 points from its
    // neighbours while shown; hidden, it takes no room and the grid follows the header at once.
    auto* top = new QWidget(mainStackView_); // owned by the stack
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    makeHeader(*topLayout);
    searchHolder_ = new QWidget(top); // owned by the stack
    auto* searchLayout = new QVBoxLayout(searchHolder_);
    searchLayout->setContentsMargins(0, stackSpacing, 0, stackSpacing);
    searchLayout->addWidget(searchInput_);
    topLayout->addWidget(searchHolder_);
    topLayout->addWidget(calendarView_);
    mainStackLayout_->addWidget(top);
    setSearchInputHidden(true);
    makeToolbar(*mainStackLayout_);
    makeEventListScrollView(*mainStackLayout_);

    auto* outer = new QVBoxLayout(view_.get()); // owned by the view
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(0);
    outer->addWidget(mainStackView_);

    // The stack is at most 0.9 of the main screen's visible height.
    rx::qt::bind(screenHeight_, mainStackView_, [stack = mainStackView_](double height) {
        stack->setMaximumHeight(static_cast<int>(heightLimitFactor * height));
    });
}

void PopoverContentView::makeHeader(QVBoxLayout& stack) {
    QFont font = controls::fontOfSize(titleLabel_->font(), 14);
    font.setWeight(QFont::Medium);
    titleLabel_->setFont(font);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    prevBtn_->setImage(controls::SymbolImages::chevronBackward());
    resetBtn_->setImage(controls::SymbolImages::circle());
    resetBtn_->setImageSize(smallSymbol);
    nextBtn_->setImage(controls::SymbolImages::chevronForward());
    prevBtn_->setObjectName(QStringLiteral("previousMonthButton"));
    nextBtn_->setObjectName(QStringLiteral("nextMonthButton"));

    header_ = new QWidget(mainStackView_); // owned by the stack
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(controls::makeFixedWidthSpacer(5).release());
    row->addWidget(titleLabel_);
    row->addWidget(controls::makeFlexibleSpacer().release(), 1);
    row->addWidget(prevBtn_);
    row->addWidget(resetBtn_);
    row->addWidget(nextBtn_);
    stack.addWidget(header_);
}

void PopoverContentView::makeToolbar(QVBoxLayout& stack) {
    pinBtn_->setCheckable(true);
    pinBtn_->setImage(controls::SymbolImages::pin());
    pinBtn_->setAlternateImage(controls::SymbolImages::pinFill());
    remindersBtn_->setImage(controls::SymbolImages::listBullet());
    calendarBtn_->setImage(controls::SymbolImages::calendar());
    settingsBtn_->setImage(controls::SymbolImages::ellipsisCircle());
    for (controls::ImageButton* button : {pinBtn_, remindersBtn_, calendarBtn_, settingsBtn_}) {
        button->setImageSize(largeSymbol);
    }
    pinBtn_->setObjectName(QStringLiteral("pinButton"));
    settingsBtn_->setObjectName(QStringLiteral("settingsButton"));

    auto* toolbar = new QWidget(mainStackView_); // owned by the stack
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pinBtn_);
    row->addWidget(controls::makeFlexibleSpacer().release(), 1);
    row->addWidget(remindersBtn_);
    row->addWidget(calendarBtn_);
    row->addWidget(settingsBtn_);
    stack.addWidget(toolbar);
}

void PopoverContentView::makeEventListScrollView(QVBoxLayout& stack) {
    auto* scroll = new EventListScrollView([this] { return calendarView_->sizeHint().width(); },
                                           mainStackView_); // owned by the stack
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(eventListView_);
    eventListView_->installEventFilter(scroll);
    eventListView_->setAutoFillBackground(false);
    eventListScrollView_ = scroll;
    stack.addWidget(scroll, 1);

    // A new selected day scrolls the list to its top.
    const auto selectedCellDate =
        calendarViewModel_->cellViewModelsObservable() |
        rx::compactMap([](const std::vector<CalendarCellViewModel>& cells) -> std::optional<TimePoint> {
            for (const CalendarCellViewModel& cell : cells) {
                if (cell.isSelected) {
                    return cell.date;
                }
            }
            return std::nullopt;
        }) |
        rx::distinctUntilChanged();
    rx::qt::bind(selectedCellDate, scroll, [scroll](const TimePoint&) { scroll->verticalScrollBar()->setValue(0); });
}

void PopoverContentView::setSearchInputHidden(bool hidden) {
    if (hidden && searchInput_->hasFocus()) {
        // Back to the popover itself: hiding the focused field would hand the focus on as Tab
        // does, and the first row would show a ring no key had asked for.
        view_->setFocus(Qt::OtherFocusReason);
    }
    searchInput_->setHidden(hidden);
    if (searchHolder_ != nullptr) {
        searchHolder_->setHidden(hidden);
    }
}

void PopoverContentView::showSearchInput() {
    setSearchInputHidden(false);
    searchInput_->setFocus(Qt::ShortcutFocusReason);
}

bool PopoverContentView::isSearchFieldEditing() const { return searchInput_->isVisible() && searchInput_->hasFocus(); }

void PopoverContentView::scrollListToTop() { eventListScrollView_->verticalScrollBar()->setValue(0); }

} // namespace vantor::shell::popover
