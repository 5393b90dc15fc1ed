#include "controls/TruncatingLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <cmath>

namespace vantor::controls {

TruncatingLabel::TruncatingLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent) :
      Label(text, parent), fullText_(text), mode_(mode) {
    setWordWrap(false);
}

void TruncatingLabel::setFullText(const QString& text) {
    if (text == fullText_) {
        return;
    }
    fullText_ = text;
    updateGeometry();
    showWhatFits();
}

QSize TruncatingLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Rounded up: at a width rounded down the last letter would not fit and the text be cut.
    const int text = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(fullText_)));
    return {text + margins.left() + margins.right() + 2 * margin(), Label::sizeHint().height()};
}

QSize TruncatingLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + margins.left() + margins.right() + 2 * margin(),
            Label::minimumSizeHint().height()};
}

void TruncatingLabel::resizeEvent(QResizeEvent* event) {
    Label::resizeEvent(event);
    showWhatFits();
}

void TruncatingLabel::changeEvent(QEvent* event) {
    Label::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        showWhatFits();
    }
}

void TruncatingLabel::showWhatFits() {
    const QString shown = fontMetrics().elidedText(fullText_, mode_, contentsRect().width() - 2 * margin());
    if (shown != text()) { // an equal text would only lay the label out and paint it again
        setText(shown);
    }
}

} // namespace vantor::controls
