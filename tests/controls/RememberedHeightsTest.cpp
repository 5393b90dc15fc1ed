// Labels that remember their heights for a few widths answer, at every width and after every
// change of what they show, as a label measured afresh does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include "controls/MeasuredLabel.h"
#include "controls/WrappingLabel.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

struct Change {
    const char* name;
    std::function<void(QLabel&)> apply;
};

// Each change comes on top of those before it.
std::vector<Change> changes() {
    return {
        {"as made", [](QLabel&) {}},
        {"a text that wraps",
         [](QLabel& label) { label.setText(QStringLiteral("Quarterly planning with the department and its guests")); }},
        {"a larger font",
         [](QLabel& label) {
             QFont font = label.font();
             font.setPointSize(font.pointSize() * 2);
             label.setFont(font);
         }},
        {"margins", [](QLabel& label) { label.setContentsMargins(3, 2, 7, 4); }},
        {"an indent", [](QLabel& label) { label.setIndent(12); }},
        {"a margin", [](QLabel& label) { label.setMargin(5); }},
        {"centred", [](QLabel& label) { label.setAlignment(Qt::AlignCenter); }},
        {"italic",
         [](QLabel& label) {
             QFont font = label.font();
             font.setItalic(true);
             label.setFont(font);
         }},
        {"two lines", [](QLabel& label) { label.setText(QStringLiteral("Review of the quarter\nwith guests")); }},
        {"a short text", [](QLabel& label) { label.setText(QStringLiteral("10:00 – 11:30")); }},
    };
}

// More widths than a label remembers, some asked twice, in no order.
const int widths[] = {300, 40, 120, 300, 60, 40, 25, 120, 300, 8};

// The height of a label, measured afresh at a width.
using Measure = std::function<int(const QLabel& label, int width)>;

int asQLabel(const QLabel& label, int width) { return label.heightForWidth(width); }

// A wrapping label's text laid out on its own: broken at word boundaries, or anywhere in a
// word wider than the line, in lines of the width within the margins.
int asWrappedLines(const QLabel& label, int width) {
    const QMargins margins = label.contentsMargins();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(label.text(), label.font());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width - margins.left() - margins.right(), 1));
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height)) + margins.top() + margins.bottom();
}

// Found by halving: a label needs no more height at a greater width.
int leastUnbrokenWidth(const QLabel& label, const Measure& measure) {
    const int unbroken = measure(label, QWIDGETSIZE_MAX / 2);
    int low = 1;
    int high = 4096;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (measure(label, middle) == unbroken) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// Each change is made to one remembering label and to a new plain label, whose heights are
// measured afresh.
template <class Remembering>
void expectFreshHeights(const std::function<void(QLabel&)>& setUp, const Measure& measure) {
    Remembering label(QStringLiteral("10:00"));
    setUp(label);
    std::vector<Change> applied;
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.name);
        change.apply(label);
        applied.push_back(change);
        Label fresh(QStringLiteral("10:00"));
        setUp(fresh);
        for (const Change& earlier : applied) {
            earlier.apply(fresh);
        }
        for (const int width : widths) {
            EXPECT_EQ(label.heightForWidth(width), measure(fresh, width)) << "at " << width;
        }
        // Around the least width that holds the text's lines unbroken, where it starts to wrap.
        const int unbroken = leastUnbrokenWidth(fresh, measure);
        for (const int width : {unbroken + 1, unbroken, unbroken - 1, unbroken - 2}) {
            EXPECT_EQ(label.heightForWidth(width), measure(fresh, width)) << "at " << width;
        }
    }
}

TEST(RememberedHeights, AMeasuredLabelAnswersAsAQLabelAtEveryWidthAndAfterEveryChange) {
    tests::qtApp();
    expectFreshHeights<MeasuredLabel>([](QLabel& label) { label.setWordWrap(true); }, asQLabel);
}

TEST(RememberedHeights, AWrappingLabelAnswersAsItsTextLaidOutAfreshAtEveryWidthAndAfterEveryChange) {
    tests::qtApp();
    expectFreshHeights<WrappingLabel>([](QLabel&) {}, asWrappedLines);
}

TEST(RememberedHeights, AMeasuredLabelWithoutWrappingOrOfRichTextIsMeasuredAsAQLabel) {
    tests::qtApp();
    expectFreshHeights<MeasuredLabel>([](QLabel&) {}, asQLabel);
    expectFreshHeights<MeasuredLabel>(
        [](QLabel& label) {
            label.setWordWrap(true);
            label.setTextFormat(Qt::RichText);
        },
        asQLabel);
}

} // namespace
} // namespace vantor::controls
