#include "core/icons/StatusItemIcon.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "core/dates/DateProvider.h"
#include "core/icons/StatusItemIconTexts.h"
#include "tests/support/TestApplication.h"

namespace vantor {
namespace {

using namespace std::chrono;

// 3 June 2024, a Monday, at noon in Berlin.
const TimePoint june3 = sys_days{year{2024} / June / 3} + hours{10};

DateProvider providerAt(TimePoint now, const std::string& locale = "en_US") {
    return DateProvider(Calendar::forLocale(locale, TimeZone{"Europe/Berlin"}), [now] { return now; });
}

void ensureGuiApplication() {
    // Never a real display, whatever the environment of the run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test::testApplication<QGuiApplication>();
}

constexpr double scale = 10; // device pixels per drawing unit

// The icon drawn at ten times its size into a transparent image of `canvas` units.
class Drawing {
public:
    Drawing(StatusItemIconStyle style, const DateProviding& provider, QRectF rect, QSizeF canvas = {20, 18}) :
          image_(qRound(canvas.width() * scale), qRound(canvas.height() * scale), QImage::Format_ARGB32_Premultiplied) {
        ensureGuiApplication();
        image_.fill(Qt::transparent);
        QPainter painter(&image_);
        painter.scale(scale, scale);
        result_ = drawStatusItemIcon(painter, style, provider, rect, 2.5, 2.0, 3.5);
    }

    bool result() const { return result_; }
    // Whether the point, in drawing units, is covered.
    bool covered(double x, double y) const { return qAlpha(image_.pixel(int(x * scale), int(y * scale))) > 128; }
    bool blank(double x, double y) const { return qAlpha(image_.pixel(int(x * scale), int(y * scale))) == 0; }
    // The pixels inside the area (in drawing units) that are touched at all, or at least
    // half covered.
    int coverage(QRectF area, int minimumAlpha = 1) const {
        int count = 0;
        for (int y = int(area.top() * scale); y < int(area.bottom() * scale); ++y) {
            for (int x = int(area.left() * scale); x < int(area.right() * scale); ++x) {
                count += qAlpha(image_.pixel(x, y)) >= minimumAlpha ? 1 : 0;
            }
        }
        return count;
    }
    // The horizontal middle of the covered pixels inside the area, in drawing units.
    double coveredMiddleX(QRectF area) const {
        int left = INT_MAX, right = -1;
        for (int y = int(area.top() * scale); y < int(area.bottom() * scale); ++y) {
            for (int x = int(area.left() * scale); x < int(area.right() * scale); ++x) {
                if (qAlpha(image_.pixel(x, y)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return (left + right + 1) / 2.0 / scale;
    }
    QImage image_;

private:
    bool result_ = false;
};

const QRectF iconRect(0, 0, 17.25, 15);

TEST(StatusItemIcon, CalendarStyleDrawsTenDotsWhereTheGridPlacesThem) {
    const DateProvider provider = providerAt(june3);
    const Drawing drawing(StatusItemIconStyle::calendar, provider, iconRect);
    EXPECT_TRUE(drawing.result());

    const std::vector<QPointF> dots = {{3.5525, 8.05},    {3.5525, 10.5475}, {6.4675, 5.5525}, {6.4675, 8.05},
                                       {6.4675, 10.5475}, {9.3825, 5.5525},  {9.3825, 8.05},   {9.3825, 10.5475},
                                       {12.2975, 5.5525}, {12.2975, 8.05}};
    for (const QPointF& dot : dots) {
        EXPECT_TRUE(drawing.covered(dot.x() + 0.7, dot.y() + 0.7)) << dot.x() << "," << dot.y();
        EXPECT_TRUE(drawing.blank(dot.x() + 1.4 + 0.75, dot.y() + 0.7)) << "gap right of " << dot.x();
    }
    // The grid lacks its first and its last place.
    EXPECT_TRUE(drawing.blank(3.5525 + 0.7, 5.5525 + 0.7));
    EXPECT_TRUE(drawing.blank(12.2975 + 0.7, 10.5475 + 0.7));
    // Ten dots of 1.4 x 1.4 and nothing else between outline and header.
    const int dotPixels = drawing.coverage(QRectF(2.2, 4.6, 12.8, 9.2), 128);
    EXPECT_NEAR(dotPixels, 10 * M_PI * 0.7 * 0.7 * scale * scale, 10 * 12);
}

TEST(StatusItemIcon, SheetHasHeaderBandInnerOutlineAndRoundedClip) {
    const DateProvider provider = providerAt(june3);
    for (const auto style : {StatusItemIconStyle::calendar, StatusItemIconStyle::date}) {
        const Drawing drawing(style, provider, iconRect);
        EXPECT_TRUE(drawing.covered(8.6, 1.75)) << "header band";
        EXPECT_TRUE(drawing.covered(1.0, 3.2)) << "header band reaches the left edge";
        EXPECT_TRUE(drawing.covered(0.5, 9.0)) << "inner half of the left outline";
        EXPECT_TRUE(drawing.covered(16.75, 9.0)) << "inner half of the right outline";
        EXPECT_TRUE(drawing.covered(8.0, 14.5)) << "inner half of the bottom outline";
        EXPECT_TRUE(drawing.blank(1.6, 9.0)) << "the outline is only lineWidth / 2 wide inside";
        EXPECT_TRUE(drawing.blank(0.15, 0.15)) << "top left corner is clipped";
        EXPECT_TRUE(drawing.blank(17.1, 14.85)) << "bottom right corner is clipped";
        EXPECT_EQ(drawing.coverage(QRectF(17.4, 0, 2.6, 18)), 0) << "nothing right of the sheet";
        EXPECT_EQ(drawing.coverage(QRectF(0, 15.1, 20, 2.9)), 0) << "nothing below the sheet";
    }
}

TEST(StatusItemIcon, SheetFollowsTheRectanglesOrigin) {
    const DateProvider provider = providerAt(june3);
    const Drawing drawing(StatusItemIconStyle::calendar, provider, QRectF(1.5, 2, 17.25, 15), {20, 20});
    EXPECT_TRUE(drawing.covered(1.5 + 3.5525 + 0.7, 2 + 8.05 + 0.7));
    EXPECT_TRUE(drawing.blank(1.5 + 3.5525 + 0.7, 2 + 5.5525 + 0.7));
    EXPECT_EQ(drawing.coverage(QRectF(0, 0, 20, 1.9)), 0);
    EXPECT_EQ(drawing.coverage(QRectF(0, 0, 1.4, 20)), 0);
}

TEST(StatusItemIcon, DateStyleDrawsTheDayCentredBelowTheHeader) {
    const QRectF interior(2.0, 3.5, 13.25, 11.0);
    const DateProvider one = providerAt(june3);
    const Drawing day3(StatusItemIconStyle::date, one, iconRect);
    EXPECT_TRUE(day3.result());
    EXPECT_GT(day3.coverage(interior), 300);
    EXPECT_NEAR(day3.coveredMiddleX(interior), iconRect.center().x(), 0.6);
    EXPECT_TRUE(day3.blank(4.2, 6.2)) << "no dots in the date style";

    const DateProvider later = providerAt(june3 + days{25});
    const Drawing day28(StatusItemIconStyle::date, later, iconRect);
    EXPECT_GT(day28.coverage(interior), day3.coverage(interior)) << "two digits cover more than one";
    EXPECT_NEAR(day28.coveredMiddleX(interior), iconRect.center().x(), 0.6);
}

TEST(StatusItemIcon, DayOfWeekStyleDrawsTwoLinesWithoutSheet) {
    const DateProvider provider = providerAt(june3);
    const Drawing drawing(StatusItemIconStyle::dayOfWeek, provider, iconRect);
    EXPECT_TRUE(drawing.result());
    EXPECT_EQ(drawing.coverage(QRectF(0, 7, 1.5, 8)), 0) << "no left outline";
    EXPECT_EQ(drawing.coverage(QRectF(15.75, 7, 1.5, 8)), 0) << "no right outline";
    EXPECT_GT(drawing.coverage(QRectF(0, 0, 17.25, 5.5)), 200) << "the weekday";
    EXPECT_GT(drawing.coverage(QRectF(0, 7.5, 17.25, 7.5)), 200) << "the day number";
    EXPECT_NEAR(drawing.coveredMiddleX(QRectF(0, 0, 17.25, 5.5)), iconRect.center().x(), 0.6);
}

TEST(StatusItemIcon, DayOfWeekStyleShrinksALongWeekdayToTheIconsWidth) {
    // The weekday's line is the icon's width and half a unit on either side; a text cut at its
    // ends would cover the line's outermost columns.
    const double line = iconRect.width() + 1;
    for (const char* locale : {"en_US", "ar_EG", "he_IL", "ru_RU"}) {
        SCOPED_TRACE(locale);
        const DateProvider provider = providerAt(june3, locale);
        const Drawing drawing(StatusItemIconStyle::dayOfWeek, provider, iconRect.translated(0.5, 0));
        const QRectF weekdayBand(0, 0, line, 5.5);
        EXPECT_GT(drawing.coverage(weekdayBand), 100) << "the weekday";
        EXPECT_EQ(drawing.coverage(QRectF(0, 0, 0.3, 5.5)), 0) << "cut at the left";
        EXPECT_EQ(drawing.coverage(QRectF(line - 0.3, 0, 0.3, 5.5)), 0) << "cut at the right";
        EXPECT_NEAR(drawing.coveredMiddleX(weekdayBand), line / 2, 0.6);
    }
}

TEST(StatusItemIconTexts, WeekdayInUpperCaseWithoutOuterPeriods) {
    EXPECT_EQ(iconWeekdayText(providerAt(june3)), "MON");
    EXPECT_EQ(iconWeekdayText(providerAt(june3, "de_DE")), "MO");
    EXPECT_EQ(iconWeekdayText(providerAt(june3, "fr_FR")), "LUN");
    EXPECT_EQ(iconDayText(providerAt(june3)), "3");
    // Midnight in Berlin is still the 2nd in UTC: the calendar's zone decides.
    EXPECT_EQ(iconDayText(providerAt(sys_days{year{2024} / June / 2} + hours{22} + minutes{30})), "3");
    EXPECT_EQ(trimmingPeriods("..a.b.."), "a.b");
    EXPECT_EQ(trimmingPeriods("."), "");
}

} // namespace
} // namespace vantor
