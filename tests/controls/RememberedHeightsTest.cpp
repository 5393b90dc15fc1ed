// Labels that remember their heights for a few widths answer, at every width and after every
// change of what they show, as a label measured afresh does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QFont>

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
        {"a short text", [](QLabel& label) { label.setText(QStringLiteral("10:00 – 11:30")); }},
    };
}

// More widths than a label remembers, some asked twice, in no order.
const int widths[] = {300, 40, 120, 300, 60, 40, 25, 120, 300, 8};

template <class Remembering, class Fresh>
void expectFreshHeights(const std::function<void(QLabel&)>& setUp) {
    Remembering label(QStringLiteral("10:00"));
    setUp(label);
    std::vector<Change> applied;
    for (const Change& change : changes()) {
        SCOPED_TRACE(change.name);
        change.apply(label);
        applied.push_back(change);
        Fresh fresh(QStringLiteral("10:00"));
        setUp(fresh);
        for (const Change& earlier : applied) {
            earlier.apply(fresh);
        }
        for (const int width : widths) {
            EXPECT_EQ(label.heightForWidth(width), fresh.heightForWidth(width)) << "at " << width;
        }
    }
}

TEST(RememberedHeights, AMeasuredLabelAnswersAsAQLabelAtEveryWidthAndAfterEveryChange) {
    tests::qtApp();
    expectFreshHeights<MeasuredLabel, Label>([](QLabel& label) { label.setWordWrap(true); });
}

TEST(RememberedHeights, AWrappingLabelAnswersAsANewOneAtEveryWidthAndAfterEveryChange) {
    tests::qtApp();
    expectFreshHeights<WrappingLabel, WrappingLabel>([](QLabel&) {});
}

TEST(RememberedHeights, AMeasuredLabelWithoutWrappingOrOfRichTextIsMeasuredAsAQLabel) {
    tests::qtApp();
    expectFreshHeights<MeasuredLabel, Label>([](QLabel&) {});
    expectFreshHeights<MeasuredLabel, Label>([](QLabel& label) {
        label.setWordWrap(true);
        label.setTextFormat(Qt::RichText);
    });
}

} // namespace
} // namespace vantor::controls
