#include "controls/MeasuredLabel.h"

#include <QEvent>

namespace vantor::controls {

MeasuredLabel::Inputs MeasuredLabel::inputs() const {
    return Inputs{text(), font(), contentsMargins(), indent(), margin(), alignment()};
}

int MeasuredLabel::heightForWidth(int width) const {
    if (!wordWrap() || textFormat() != Qt::PlainText || text().isEmpty()) {
        return Label::heightForWidth(width);
    }
    Inputs now = inputs();
    if (measuredFor_ != now) {
        heights_.clear();
        measuredFor_ = std::move(now);
    }
    if (const std::optional<int> height = heights_.at(width)) {
        return *height;
    }
    const int height = Label::heightForWidth(width);
    heights_.remember(width, height);
    return height;
}

void MeasuredLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        measuredFor_.reset();
    }
    Label::changeEvent(event);
}

} // namespace vantor::controls
