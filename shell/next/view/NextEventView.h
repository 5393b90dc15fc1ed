#pragma once

#include <QColor>
#include <QWidget>

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Observable.h"
#include "shell/next/model/NextEvent.h"
#include "shell/next/model/NextEventViewModel.h"

class QHBoxLayout;
class QLabel;

namespace vantor {

// The content of a next-event or next-reminder status item: a strip 20 high with the calendar's
// colour bar, the shortened title and the countdown, tinted while the item is in progress.
// It only lays out and binds; its model decides everything.
class NextEventView final : public QWidget {
public:
    // The model must outlive the view.
    explicit NextEventView(NextEventViewModel& viewModel, QWidget* parent = nullptr);
    ~NextEventView() override;

    // The length the status item should have: the strip's width less 10, never below 0, and 0
    // while there is no item.
    rx::Observable<double> widthObservable() const { return widthObservable_; }

    // The parts, for the bar window and for tests.
    QWidget* colorBar() const { return colorBar_; }
    QLabel* titleLabel() const { return nextEventTitle_; }
    QLabel* timeLabel() const { return nextEventTime_; }
    QWidget* strip() const { return nextEventView_; }

protected:
    bool event(QEvent* event) override;

private:
    void setUpLayout();
    // Both texts in the header text colour of the palette as it is now.
    void applyHeaderTextColor();
    // Shown while there is an item and a bar holds the view: never as a window of its own.
    void updateShown();

    void setUpBindings();

    // First: the strip reports its width into it from its construction on.
    rx::BehaviorSubject<double> stripWidth_{0};
    rx::Observable<double> widthObservable_;
    NextEventViewModel& viewModel_;
    QWidget* colorBar_;
    QLabel* nextEventTitle_;
    QLabel* nextEventTime_;
    QWidget* nextEventView_;
    bool hasEvent_ = false;
};

} // namespace vantor
