#include "controls/TruncatingLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>

namespace vantor::controls {
namespace {

// The text's advance rounded up: fonts with fractional advances (Noto Sans, Cantarell) measure
// wider than QFontMetrics' rounded width, and the elision would cut a text given only that.
int advance(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

} // namespace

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
    return {advance(font(), fullText_) + margins.left() + margins.right() + 2 * margin(), Label::sizeHint().height()};
}

QSize TruncatingLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {advance(font(), QStringLiteral("\u2026")) + margins.left() + margins.right() + 2 * margin(),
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
