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

private:
    std::shared_ptr<EventListViewModel> viewModel_;
    QVBoxLayout* contentStackView_;
};

} // namespace vantor
