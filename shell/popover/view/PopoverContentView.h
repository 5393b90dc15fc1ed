#pragma once

#include <memory>
#include <optional>

#include "core/values/TimePoint.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vantor {
class CalendarViewModel;
class EventListView;
class EventListViewModel;
namespace controls {
class ImageButton;
class Label;
} // namespace controls
namespace grid::view {
class CalendarView;
}
} // namespace vantor

namespace vantor::shell::popover {

// The popover's content: the header (the month's title and its buttons), the search field,
// the grid, the toolbar and the event list in its scroll view, stacked no higher than 0.9 of
// the main screen's visible height. The widgets are made at once, the grid and the list when
// their models exist; they are laid out on first use. Between two openings the content has
// no parent. Main thread only.
class PopoverContentView {
public:
    // `screenHeight`: the visible height of the main screen, at once and at every change.
    explicit PopoverContentView(rx::Observable<double> screenHeight);
    ~PopoverContentView();
    PopoverContentView(const PopoverContentView&) = delete;
    PopoverContentView& operator=(const PopoverContentView&) = delete;

    // The grid over its model; the hovered, clicked and double-clicked days go to the observers.
    void makeCalendarView(const CalendarViewModel& viewModel, rx::Observer<std::optional<TimePoint>> hoveredDate,
                          rx::Observer<TimePoint> dateClick, rx::Observer<TimePoint> dateDoubleClick);
    // The event list over its model; a new selected day of the grid scrolls it to its top.
    void makeEventListView(std::shared_ptr<EventListViewModel> viewModel);
    // Lays the widgets out, the first time only.
    void loadView();

    void setSearchInputHidden(bool hidden);
    // Shows the search field and puts the focus in it.
    void showSearchInput();
    bool isSearchFieldEditing() const;
    void scrollListToTop();

    QWidget& view() const { return *view_; }
    QWidget* mainStackView() const { return mainStackView_; }
    QWidget& calendarView() const;
    QScrollArea& eventListScrollView() const { return *eventListScrollView_; }
    EventListView& eventListView() const { return *eventListView_; }
    controls::Label& titleLabel() const { return *titleLabel_; }
    QLineEdit& searchInput() const { return *searchInput_; }
    controls::ImageButton& previousButton() const { return *prevBtn_; }
    controls::ImageButton& resetButton() const { return *resetBtn_; }
    controls::ImageButton& nextButton() const { return *nextBtn_; }
    controls::ImageButton& pinButton() const { return *pinBtn_; }
    controls::ImageButton& remindersButton() const { return *remindersBtn_; }
    controls::ImageButton& calendarButton() const { return *calendarBtn_; }
    controls::ImageButton& settingsButton() const { return *settingsBtn_; }

private:
    void makeHeader(QVBoxLayout& stack);
    void makeToolbar(QVBoxLayout& stack);
    void makeEventListScrollView(QVBoxLayout& stack);

    rx::Observable<double> screenHeight_;
    const CalendarViewModel* calendarViewModel_ = nullptr;
    // The content; between two openings it has no parent.
    std::unique_ptr<QWidget> view_;
    QWidget* mainStackView_;
    QVBoxLayout* mainStackLayout_;
    grid::view::CalendarView* calendarView_ = nullptr;
    QScrollArea* eventListScrollView_ = nullptr;
    EventListView* eventListView_ = nullptr;
    controls::Label* titleLabel_;
    QLineEdit* searchInput_;
    controls::ImageButton* prevBtn_;
    controls::ImageButton* resetBtn_;
    controls::ImageButton* nextBtn_;
    controls::ImageButton* pinBtn_;
    controls::ImageButton* remindersBtn_;
    controls::ImageButton* calendarBtn_;
    controls::ImageButton* settingsBtn_;
    QWidget* header_ = nullptr;
    QWidget* searchHolder_ = nullptr;
    bool viewLoaded_ = false;
};

} // namespace vantor::shell::popover
