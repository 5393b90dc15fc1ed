// Whether the square pictures that trays show can be read: the day number and the countdown
// as tall as a little over half the square at every size, 16 pixels included, nothing drawn
// over them, and ink that stands out from its ground whether the panel is light or dark.
#include <string>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "core/icons/CountdownSquare.h"
#include "core/icons/DateSquare.h"
#include "core/icons/EdgedPicture.h"
#include "core/icons/FittedText.h"
#include "tests/support/PictureContrast.h"
#include "tests/support/TestApplication.h"

namespace vantor {
namespace {

void ensureGuiApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test::testApplication<QGuiApplication>();
}

// A light panel (xfce's, KDE Breeze's) and dark ones (GNOME's top bar, Breeze Dark, waybar).
const QColor panels[] = {QColor(0xf2, 0xf2, 0xf2), QColor(0xde, 0xde, 0xde), QColor(0x31, 0x36, 0x3b), QColor(0, 0, 0)};
constexpr int sides[] = {16, 22, 32, 48};

// The pixels a path's ink touches.
QRect pixelsOf(const QPainterPath& path) { return path.boundingRect().toAlignedRect(); }

struct DateCase {
    const char* name;
    DateSquareFrame frame;
    const char* day;
    const char* weekday;
    bool birthday;
};

class DateSquareLegibility : public ::testing::TestWithParam<DateCase> {
protected:
    void SetUp() override { ensureGuiApplication(); }
};

TEST_P(DateSquareLegibility, TheDayIsTallClearOfThePresentAndStandsOutOnAnyPanel) {
    const DateCase& c = GetParam();
    for (const int side : sides) {
        SCOPED_TRACE("side " + std::to_string(side));
        const DateSquareLayout layout = layoutDateSquare(side, c.frame, c.day, c.weekday, c.birthday);
        const QRectF digits = layout.digits.boundingRect();
        EXPECT_GE(digits.height(), minimumDigitHeight(side)) << "the day number's ink is " << digits.height();
        EXPECT_TRUE(QRectF(0, 0, side, side).contains(digits));
        if (c.birthday) {
            ASSERT_FALSE(layout.badge.isEmpty());
            EXPECT_FALSE(layout.badge.intersects(digits)) << "the present covers the day number";
            EXPECT_FALSE(layout.badge.intersects(layout.weekday.boundingRect())) << "the present covers the weekday";
        } else {
            EXPECT_TRUE(layout.badge.isEmpty());
        }
        if (!layout.weekday.isEmpty()) {
            EXPECT_FALSE(layout.weekday.boundingRect().intersects(digits));
            EXPECT_GE(layout.weekday.boundingRect().height(), minimumLetterHeight(side)) << "letters too low to read";
        }
        const QImage square = drawDateSquare(side, c.frame, c.day, c.weekday, c.birthday);
        for (const QColor& panel : panels) {
            const QImage shown = test::onPanel(square, panel);
            EXPECT_GE(test::contrastWithin(shown, pixelsOf(layout.digits)), 4.5)
                << "digits on the panel " << panel.name().toStdString();
            if (!layout.weekday.isEmpty()) {
                EXPECT_GE(test::contrastWithin(shown, pixelsOf(layout.weekday)), 4.5)
                    << "weekday on the panel " << panel.name().toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DateSquareLegibility,
    ::testing::Values(DateCase{"SheetTwoDigits", DateSquareFrame::sheet, "15", "TUE", false},
                      DateCase{"SheetWideDigitsOnABirthday", DateSquareFrame::sheet, "28", "TUE", true},
                      DateCase{"SheetOneDigitOnABirthday", DateSquareFrame::sheet, "5", "TUE", true},
                      DateCase{"WeekdayThreeLetters", DateSquareFrame::weekday, "15", "WED", false},
                      DateCase{"WeekdayOnABirthday", DateSquareFrame::weekday, "15", "TUE", true},
                      DateCase{"WeekdayLongAbbreviationOnABirthday", DateSquareFrame::weekday, "28", "MITTW", true},
                      DateCase{"PlainTwoDigits", DateSquareFrame::plain, "15", "TUE", false},
                      DateCase{"PlainOnABirthday", DateSquareFrame::plain, "28", "TUE", true},
                      DateCase{"KnockedOut", DateSquareFrame::knockedOut, "28", "TUE", false},
                      DateCase{"KnockedOutOnABirthday", DateSquareFrame::knockedOut, "15", "TUE", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The weekday style keeps its weekday at every size, beside the present on a birthday.
TEST(DateSquareWeekday, TheWeekdayStaysWhereItFits) {
    ensureGuiApplication();
    for (const int side : sides) {
        EXPECT_FALSE(layoutDateSquare(side, DateSquareFrame::weekday, "15", "WED", false).weekday.isEmpty()) << side;
        EXPECT_FALSE(layoutDateSquare(side, DateSquareFrame::weekday, "15", "WED", true).weekday.isEmpty()) << side;
    }
}

// A tray that scales its largest picture down shows the same parts as one that takes the
// picture of its size: every size keeps what the 16-pixel one keeps.
TEST(DateSquareSizes, EverySizeKeepsWhatTheSmallestKeeps) {
    ensureGuiApplication();
    for (const DateSquareFrame frame : {DateSquareFrame::sheet, DateSquareFrame::weekday}) {
        for (const bool birthday : {false, true}) {
            const DateSquareLayout small = layoutDateSquare(smallestTraySide, frame, "28", "WED", birthday);
            for (const int side : sides) {
                const DateSquareLayout large = layoutDateSquare(side, frame, "28", "WED", birthday);
                EXPECT_EQ(large.header, small.header) << side;
                EXPECT_EQ(large.weekday.isEmpty(), small.weekday.isEmpty()) << side;
            }
        }
    }
}

struct CountdownCase {
    const char* name;
    const char* text;
    QColor color;
    bool inProgress;
};

class CountdownLegibility : public ::testing::TestWithParam<CountdownCase> {
protected:
    void SetUp() override { ensureGuiApplication(); }
};

TEST_P(CountdownLegibility, TheNumberIsTallAndReadsOnItsColour) {
    const CountdownCase& c = GetParam();
    for (const int side : sides) {
        SCOPED_TRACE("side " + std::to_string(side));
        const QPainterPath ink = countdownInk(side, c.inProgress, c.text);
        EXPECT_GE(ink.boundingRect().height(), minimumDigitHeight(side));
        EXPECT_TRUE(QRectF(0, 0, side, side).contains(ink.boundingRect()));
        const QImage square = drawCountdownSquare(side, c.color, c.inProgress, c.text);
        for (const QColor& panel : panels) {
            EXPECT_GE(test::contrastWithin(test::onPanel(square, panel), pixelsOf(ink)), 4.5)
                << "on the panel " << panel.name().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CountdownLegibility,
                         ::testing::Values(CountdownCase{"MinutesOnBlue", "19m", QColor(0x00, 0x7a, 0xff), false},
                                           CountdownCase{"OneDigitAndUnitOnYellow", "5m", QColor(0xff, 0xcc, 0x00),
                                                         false},
                                           CountdownCase{"HoursOnGreen", "23h", QColor(0x34, 0xc7, 0x59), false},
                                           CountdownCase{"SecondsOnRed", "30s", QColor(0xff, 0x3b, 0x30), false},
                                           CountdownCase{"InProgressOnPurple", "45m", QColor(0xaf, 0x52, 0xde), true},
                                           CountdownCase{"InProgressOnDarkBlue", "2h", QColor(0x1a, 0x23, 0x7e), true},
                                           CountdownCase{"DaysOnGrey", "2d", QColor(0x8e, 0x8e, 0x93), false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Where the number and its unit cannot both be a little over half the square tall, the unit
// goes; a short text keeps it.
TEST(CountdownUnit, GoesBeforeTheNumberShrinks) {
    ensureGuiApplication();
    const QRectF number = countdownInk(16, false, "19").boundingRect();
    const QRectF whole = countdownInk(16, false, "19m").boundingRect();
    EXPECT_LT(whole.width(), number.width() * 1.05) << "at 16 pixels the unit of \"19m\" goes";
    EXPECT_GT(countdownInk(16, false, "5m").boundingRect().width(),
              countdownInk(16, false, "5").boundingRect().width() * 1.5)
        << "one digit keeps its unit";
    const QRectF large = countdownInk(48, false, "19m").boundingRect();
    EXPECT_NEAR(large.width() / large.height(), number.width() / number.height(), 0.15)
        << "nor does a larger picture keep it, which a tray may scale down to 16 pixels";
}

// A picture with its edge reads on a light panel by the edge and on a dark one by its ink.
TEST(EdgedPicture, StandsOutOnLightAndDarkPanels) {
    ensureGuiApplication();
    QImage mask(40, 20, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.fillPath(fittedText("15", QFont::Bold, QRectF(2, 2, 36, 16)), Qt::black);
    }
    const QImage picture = edgedPicture(mask, 1);
    ASSERT_EQ(picture.size(), QSize(42, 22));
    for (const QColor& panel : panels) {
        const auto [covered, standing] = test::pixelsStandingOut(picture, panel);
        EXPECT_GT(standing, covered / 3) << "on the panel " << panel.name().toStdString();
    }
}

} // namespace
} // namespace vantor
