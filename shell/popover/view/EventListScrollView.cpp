#include "shell/popover/view/EventListScrollView.h"

#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace vantor::shell::popover {

EventListScrollView::EventListScrollView(std::function<int()> width, QWidget* parent) :
      QScrollArea(parent), width_(std::move(width)) {}

QSize EventListScrollView::sizeHint() const {
    const QWidget* document = widget();
    if (document == nullptr || document->isHidden()) {
        return {0, 0};
    }
    const int width = width_();
    return {width, documentHeight(width) + 2 * frameWidth()};
}

bool EventListScrollView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ShowToParent ||
                                event->type() == QEvent::HideToParent)) {
        updateGeometry();
        fitScrollBar(size());
    }
    return QScrollArea::eventFilter(watched, event);
}

void EventListScrollView::resizeEvent(QResizeEvent* event) {
    fitScrollBar(event->size());
    QScrollArea::resizeEvent(event);
}

int EventListScrollView::documentHeight(int width) const {
    const QWidget* document = widget();
    const int height = document->hasHeightForWidth() ? document->heightForWidth(width) : document->sizeHint().height();
    return std::max(height, 0);
}

void EventListScrollView::fitScrollBar(QSize size) {
    if (widget() == nullptr) {
        return;
    }
    const int inner = 2 * frameWidth();
    const bool fits = documentHeight(size.width() - inner) <= size.height() - inner;
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

} // namespace vantor::shell::popover
