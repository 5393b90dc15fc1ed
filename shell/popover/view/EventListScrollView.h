#pragma once

#include <functional>

#include <QScrollArea>

class QResizeEvent;

namespace vantor::shell::popover {

// A scroll view as tall as its document is for the width it will have (the grid's: the
// stack is as wide as the grid) until the stack's height limit squeezes it; then the list
// scrolls. A change of the document's layout (a new list) asks the popover for a new size.
// The scroll bar shows only when the list does not fit at the full width: rows wrap, so a
// bar that narrows the list would make it taller and keep itself shown.
class EventListScrollView final : public QScrollArea {
public:
    EventListScrollView(std::function<int()> width, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int documentHeight(int width) const;
    void fitScrollBar(QSize size);

    std::function<int()> width_;
};

} // namespace vantor::shell::popover
