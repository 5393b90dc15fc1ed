#pragma once

#include <optional>

#include <QFont>
#include <QString>

#include "controls/HeightsForWidths.h"
#include "controls/Label.h"

class QTextLayout;

namespace vantor::controls {

// A label of plain text that wraps at word boundaries and, where a single word is wider than
// the line, inside that word: it takes whatever width its layout gives it, however long its
// words, and grows in height instead. A paragraph in a right-to-left script starts at the
// right edge.
class WrappingLabel final : public Label {
public:
    using Label::Label;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of at most `width`; the height of the lines together.
    qreal layOut(QTextLayout& layout, qreal width) const;

    // Brings the measures up to the current text and font.
    void remeasureOnChange() const;

    // The text's measures, for the text and font they were taken with: the size of the
    // whole text on one line, from which width on it stays so, and the heights last asked
    // for at a width (of the text itself, without the margins).
    struct Measures {
        QString text;
        QFont font;
        QSize oneLine;
        int oneLineFrom = 0; // the least width known to hold each of its lines unbroken
        HeightsForWidths heights;
    };
    mutable std::optional<Measures> measured_;
};

} // namespace vantor::controls
