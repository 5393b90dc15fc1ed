#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "events/model/EventListViewModel.h"
#include "platform/rx/DisposeBag.h"

class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;

namespace vantor::eventviews {

class EventView;

// The free time between two timed rows: "⋮" and its length; half transparent once over.
class EventIntervalView final : public QWidget {
    Q_OBJECT
public:
    EventIntervalView(const std::string& text, const rx::Observable<bool>& isOver, QWidget* parent = nullptr);
    // Shows another gap, as a new view made for it would.
    void setInterval(const std::string& text, const rx::Observable<bool>& isOver);
    // Ends the binding of the gap: the view waits, hidden, for another gap.
    void releaseInterval() { binding_ = rx::DisposeBag(); }
    double opacity() const;

private:
    QGraphicsOpacityEffect* fade_;
    QLabel* gap_;
    rx::DisposeBag binding_;
};

// A header line: the title between two lines.
class EventSectionView final : public QWidget {
    Q_OBJECT
public:
    explicit EventSectionView(const std::string& title, QWidget* parent = nullptr);
    void setTitle(const std::string& title);

private:
    QLabel* title_;
};

// The views of one kind of row that a list has made: those it shows, in order, and spare
// ones, hidden outside the list, for later lists.
// (Guarded: whoever replaces the stack's views itself may delete them.)
template <class View>
struct RowViews {
    std::vector<QPointer<View>> shown;
    std::vector<QPointer<View>> spare;
};

} // namespace vantor::eventviews

namespace vantor {

// The rows of the event list below the month grid: a header line per section, an item row
// per item and a gap row per gap. A new list reuses the row views of the last one, in order
// by kind, and spare views kept from earlier lists; only the rows beyond those are made.
// Hidden while the list is empty.
class EventListView final : public QWidget {
    Q_OBJECT
public:
    explicit EventListView(std::shared_ptr<EventListViewModel> viewModel, QWidget* parent = nullptr);
    ~EventListView() override;

    // New views of the rows, one per item, in order.
    std::vector<QWidget*> listItemViews(const std::vector<EventListItem>& items);
    QWidget* makeSectionView(const std::string& title);
    QWidget* makeSeparator();

    QVBoxLayout& contentStack() const { return *contentStackView_; }

    // The height the rows need at the width (titles wrap); whoever scrolls the list sizes it
    // with this after every contentChanged.
    int preferredHeight(int width) const;

protected:
    // Scrolling moves the list under a still pointer: the rows it moved away from let go of
    // their hover.
    void moveEvent(QMoveEvent* event) override;

signals:
    // A new list replaced the rows (or emptied and hid the list).
    void contentChanged();
    // A row's menu handed its item to the desktop's calendar or task application ("Open");
    // the popover holding the list may close.
    void itemOpened();

private:
    // The views of the list's rows, reused where there are views of their kind.
    std::vector<QWidget*> reusedItemViews(const std::vector<EventListItem>& items, std::vector<QWidget*>& shownAnew);
    eventviews::EventView* makeEventView(std::shared_ptr<const EventViewModel> viewModel, QWidget* parent = nullptr);
    // Hides the views of the rows past those the list shows and keeps them as spares.
    void keepSpareViews(std::size_t sections, std::size_t intervals, std::size_t events);

    std::shared_ptr<EventListViewModel> viewModel_;
    QVBoxLayout* contentStackView_;
    std::unique_ptr<QWidget> spareHolder_; // never shown; the parent of the spare views
    eventviews::RowViews<eventviews::EventSectionView> sections_;
    eventviews::RowViews<eventviews::EventIntervalView> intervals_;
    eventviews::RowViews<eventviews::EventView> events_;
};

} // namespace vantor
