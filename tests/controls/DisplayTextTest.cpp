// What a view shows of a text from a calendar file: no direction controls, one line where a
// line is asked for, and a bounded length; and text sizes in logical pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QFontInfo>
#include <QScreen>

#include "controls/DisplayText.h"
#include "controls/Fonts.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

struct DisplayCase {
    const char* name;
    std::string text;
    int maximum;
    QString line; // displayLine
    QString kept; // displayText
};

TEST(DisplayText, DirectionControlsGoLineBreaksFollowTheCallAndLengthIsBounded) {
    const std::string emoji = "\xF0\x9F\x8E\x82"; // U+1F382, two UTF-16 units
    std::string manyEmoji;
    for (int i = 0; i < 10; ++i) {
        manyEmoji += emoji;
    }
    const QString cake = QString::fromUtf8(emoji.c_str());
    const std::vector<DisplayCase> cases{
        {"rightToLeftOverride", "Invoice\u202Efdp.exe", 100, "Invoicefdp.exe", "Invoicefdp.exe"},
        {"embeddingsAndIsolates", "\u2067abc\u2069 \u202Bdef\u202C \u2066g\u2068h\u202Ai\u202D", 100, "abc def ghi",
         "abc def ghi"},
        {"lineFeed", "Team\nmeeting", 100, "Team meeting", "Team\nmeeting"},
        {"carriageReturnLineFeed", "a\r\nb", 100, "a b", "a\r\nb"},
        {"lineAndParagraphSeparators", "a\u2028b\u2029c", 100, "a b c", "a\u2028b\u2029c"},
        {"rightToLeftTextStays", "\u05E9\u05DC\u05D5\u05DD", 100, "\u05E9\u05DC\u05D5\u05DD",
         "\u05E9\u05DC\u05D5\u05DD"},
        {"cutWithAnEllipsis", std::string(100'000, 'x'), 1'000, QString(1'000, 'x') + QChar(0x2026),
         QString(1'000, 'x') + QChar(0x2026)},
        {"exactlyTheMaximum", "abcd", 4, "abcd", "abcd"},
        {"controlsDoNotCount", "ab\u202Ecd", 4, "abcd", "abcd"},
        {"neverHalfACharacter", manyEmoji, 5, cake + cake + QChar(0x2026), cake + cake + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayLine(c.text, c.maximum), c.line) << c.name;
        EXPECT_EQ(displayText(c.text, c.maximum), c.kept) << c.name;
    }
}

TEST(Fonts, SizesAreLogicalPixelsWholeOrFractional) {
    tests::qtApp();
    QFont base("Sans");
    base.setBold(true);
    for (const int size : {10, 12, 16}) {
        const QFont font = fontOfSize(base, size);
        EXPECT_EQ(QFontInfo(font).pixelSize(), size);
        EXPECT_TRUE(font.bold()) << "the rest of the font stays";
    }
    const QFont fractional = fontOfSize(base, 14.4);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    EXPECT_NEAR(fractional.pointSizeF() * dpi / 72.0, 14.4, 1e-6);
    EXPECT_EQ(QFontInfo(systemFont(12)).pixelSize(), 12);
}

} // namespace
} // namespace vantor::controls
