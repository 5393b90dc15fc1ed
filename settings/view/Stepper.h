#pragma once

#include <QToolButton>
#include <QWidget>

#include "platform/rx/Observable.h"

namespace vantor::settings {

// A small up/down stepper over an integer range that does not wrap. `setValue` only shows
// a value; only the user's clicks on the arrows change it and are reported by `userValues`.
class Stepper final : public QWidget {
public:
    Stepper(int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Shows the value, clamped to the range; reports nothing.
    void setValue(int value);

    // The value at subscription, then the value after each click of an arrow that moved it.
    rx::Observable<int> userValues();

    QToolButton& upButton() const { return *up_; }
    QToolButton& downButton() const { return *down_; }

protected:
    // The up and down keys click the arrows.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A focus ring while the keys reach it.
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int by);
    void updateButtons();

    const int minimum_;
    const int maximum_;
    int value_;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace vantor::settings
