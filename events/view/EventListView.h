#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "events/model/EventListViewModel.h"

class QGraphicsOpacityEffect;
class QVBoxLayout;

namespace vantor::eventviews {

// The free time between two timed rows: "⋮" and its length; half transparent once over.
class EventIntervalView final : public QWidget {
    Q_OBJECT
public:
    EventIntervalView(const std::string& text, const rx::Observable<bool>& isOver, QWidget* parent = nullptr);
    double opacity() const;

private:
    QGraphicsOpacityEffect* fade_;
};

} // namespace vantor::eventviews

namespace vantor {

// The rows of the event list below the month grid: a header line per section, an item row
// per item and a gap row per gap, all made anew for every list. Hidden while the list is
// empty.
class EventListView final : public QWidget {
    Q_OBJECT
public:
    explicit EventListView(std::shared_ptr<EventListViewModel> viewModel, QWidget* parent = nullptr);

    // The views of the rows, one per item, in order.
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
    std::shared_ptr<EventListViewModel> viewModel_;
    QVBoxLayout* contentStackView_;
};

} // namespace vantor
