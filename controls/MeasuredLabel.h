#pragma once

#include <optional>

#include <QFont>
#include <QMargins>
#include <QString>

#include "controls/HeightsForWidths.h"
#include "controls/Label.h"

namespace vantor::controls {

// A label of word-wrapped plain text that remembers its height for the last few widths:
// QLabel measures the text again at every ask, and the layouts of a list and its scroll area
// ask each row many times over. Measured again when the text, the font, the margins, the
// indent, the alignment, the wrapping or the style changed. Other labels (rich text, an
// image, no wrapping) are measured as a QLabel is.
class MeasuredLabel final : public Label {
public:
    using Label::Label;

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What QLabel's height for a width depends on besides the width.
    struct Inputs {
        QString text;
        QFont font;
        QMargins margins;
        int indent = 0;
        int margin = 0;
        Qt::Alignment alignment;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    Inputs inputs() const;

    mutable std::optional<Inputs> measuredFor_;
    mutable HeightsForWidths heights_;
};

} // namespace vantor::controls
