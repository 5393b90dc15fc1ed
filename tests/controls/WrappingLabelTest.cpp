// Where the text of a wrapping label goes: inside the width it is given, however long its
// words, and from the edge its script starts at.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include "controls/WrappingLabel.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

// The columns of the label's rendering that hold ink, as a rectangle in the label.
QRect inkOf(WrappingLabel& label, QSize size) {
    label.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

TEST(WrappingLabel, AWordWiderThanTheLineBreaksInsideItAndTheLabelGrowsInHeight) {
    tests::qtApp();
    struct Case {
        const char* name;
        const char* text;
        int parts; // the line is the width of the widest word divided by this
    };
    const Case cases[] = {
        {"one long word in halves", "Quartalsplanungsbesprechung", 2},
        {"one long word in thirds", "Quartalsplanungsbesprechung", 3},
        {"a long word among short ones", "Die Quartalsplanungsbesprechung der Abteilung", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrappingLabel label(QString::fromUtf8(c.text));
        const QFontMetrics metrics(label.font());
        const int word = metrics.horizontalAdvance(QStringLiteral("Quartalsplanungsbesprechung"));
        const int width = word / c.parts;
        const int height = label.heightForWidth(width);
        EXPECT_GE(height, c.parts * metrics.lineSpacing() - 1) << "the word takes " << c.parts << " lines";
        const QRect ink = inkOf(label, QSize(width, height));
        EXPECT_LE(ink.right(), width - 1) << "nothing runs past the right edge";
        EXPECT_GT(ink.bottom(), height - metrics.lineSpacing()) << "the last line is drawn";
    }
}

TEST(WrappingLabel, ItsLongestWordNeverWidensTheRowItSitsIn) {
    tests::qtApp();
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WrappingLabel(QStringLiteral("Entwicklungsabteilungsbesprechungsprotokoll")));
    EXPECT_LT(row.minimumSizeHint().width(), 20);
    EXPECT_GT(row.sizeHint().width(), 200) << "it still asks for the whole text on one line";
}

// The popover stays left to right in every locale, and every text in it starts at the left
// edge: a right-to-left title lines up with the rows around it.
TEST(WrappingLabel, EveryParagraphStartsAtTheLeftEdgeWhateverItsDirection) {
    tests::qtApp();
    for (const char* text : {"اجتماع الفريق", "ישיבת צוות", "Teamsitzung"}) {
        SCOPED_TRACE(text);
        WrappingLabel label(QString::fromUtf8(text));
        const QRect ink = inkOf(label, QSize(400, label.heightForWidth(400)));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LT(ink.left(), 20);
        EXPECT_LT(ink.right(), 200);
    }
}

} // namespace
} // namespace vantor::controls
