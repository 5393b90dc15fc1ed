#pragma once

#include <QFont>
#include <QString>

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

    // The latest height asked for, by the text, font and width it was measured with.
    struct Measure {
        QString text;
        QFont font;
        int width = -1;
        int height = 0;
    };
    mutable Measure measured_;
};

} // namespace vantor::controls
