#pragma once

#include <QString>

#include "controls/Label.h"

namespace vantor::controls {

// A one-line label that shows as much of its text as its width holds, cut where `mode`
// says: in the middle both ends stay readable (a long name and the "(me)" after it). It
// asks for the whole text's width and can be squeezed down to the ellipsis alone.
class TruncatingLabel : public Label {
    Q_OBJECT

public:
    TruncatingLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    // Shows another text, cut to the label's width as the first.
    void setFullText(const QString& text);
    // Whether the whole text is empty (what shows may be cut to nothing while the label is narrow).
    bool isEmpty() const { return fullText_.isEmpty(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showWhatFits();

    QString fullText_;
    const Qt::TextElideMode mode_;
};

} // namespace vantor::controls
