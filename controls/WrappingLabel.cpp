#include "controls/WrappingLabel.h"

#include <cmath>

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

namespace vantor::controls {

qreal WrappingLabel::layOut(QTextLayout& layout, qreal width) const {
    // The paragraph's script decides where it starts: leading alignment is at the right of a
    // right-to-left paragraph.
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QTextOption option(QStyle::visualAlignment(direction, alignment() & Qt::AlignHorizontal_Mask));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout.setText(text());
    layout.setFont(font());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

void WrappingLabel::remeasureOnChange() const {
    if (measured_ && measured_->text == text() && measured_->font == font()) {
        return;
    }
    QTextLayout unbounded;
    const qreal height = layOut(unbounded, QWIDGETSIZE_MAX);
    const QSize oneLine(static_cast<int>(std::ceil(unbounded.maximumWidth())), static_cast<int>(std::ceil(height)));
    // Laid out once more at its own width: a glyph that reaches past its advance at the end
    // of a line may break the line there. Lines that stay unbroken at a width do so at every
    // greater width, so every width from there on has the height of the unbroken lines.
    QTextLayout atOwnWidth;
    layOut(atOwnWidth, oneLine.width());
    const int oneLineFrom = atOwnWidth.lineCount() == unbounded.lineCount() ? oneLine.width() : QWIDGETSIZE_MAX;
    measured_ = Measures{text(), font(), oneLine, oneLineFrom, HeightsForWidths()};
}

int WrappingLabel::heightForWidth(int width) const {
    remeasureOnChange();
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    std::optional<int> height = measured_->heights.at(inner);
    if (!height && inner >= measured_->oneLineFrom) {
        height = measured_->oneLine.height();
    }
    if (!height) {
        QTextLayout layout;
        height = static_cast<int>(std::ceil(layOut(layout, inner)));
        measured_->heights.remember(inner, *height);
    }
    return *height + margins.top() + margins.bottom();
}

QSize WrappingLabel::sizeHint() const {
    // The whole text on one line.
    remeasureOnChange();
    return measured_->oneLine.grownBy(contentsMargins());
}

QSize WrappingLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), fontMetrics().height() + margins.top() + margins.bottom()};
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    QTextLayout layout;
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    if (alignment() & Qt::AlignBottom) {
        top = area.bottom() + 1 - height;
    } else if (alignment() & Qt::AlignVCenter) {
        top += (area.height() - height) / 2;
    }
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(option.palette.color(foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), std::max<qreal>(top, area.top())));
}

} // namespace vantor::controls
