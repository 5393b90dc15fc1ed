// The pictures a tray that squares icons shows: the short countdown of a next item at its
// boundaries, and how the main item's square frames the date for each setting.
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/dates/Calendar.h"
#include "core/icons/StatusItemIcon.h"
#include "shell/next/model/NextItemChoice.h"
#include "shell/status/model/StatusItemSquares.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/PictureContrast.h"

namespace vantor::testing {
namespace {

using std::chrono::seconds;

struct CountdownCase {
    const char* name;
    seconds untilTarget; // from now to the target; negative for an overdue reminder
    bool inProgress;
    bool reminder;
    std::string expected;
};

class ShortCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

// An event of an hour, or a reminder, whose target (start, or end while in progress) lies
// the case's span from now.
TEST_P(ShortCountdownTest, OneUnitRoundedLikeTheWholeText) {
    const CountdownCase& c = GetParam();
    const TimePoint now = berlin(10, 9, 0);
    const TimePoint target = now + c.untilTarget;
    EventModel item;
    item.type = c.reminder ? EventType::reminder() : EventType::event(EventStatus::accepted);
    item.start = c.inProgress && !c.reminder ? target - std::chrono::hours(1) : target;
    item.end = c.inProgress && !c.reminder ? target : target + std::chrono::hours(1);
    DateComponentsFormatter formatter(Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"}));
    EXPECT_EQ(shortCountdownText(NextEvent{item, c.inProgress}, now, formatter), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ShortCountdownTest,
    ::testing::Values(CountdownCase{"ThirtySecondsAreSeconds", seconds(30), false, false, "30s"},
                      CountdownCase{"ThirtyOneSecondsRoundUpToAMinute", seconds(31), false, false, "1m"},
                      CountdownCase{"AtTheStartZeroSeconds", seconds(0), false, false, "0s"},
                      CountdownCase{"OneMinuteOneSecondIsTwoMinutes", seconds(61), false, false, "2m"},
                      CountdownCase{"FiftyNineMinutesExactly", seconds(59 * 60), false, false, "59m"},
                      CountdownCase{"JustOverFiftyNineMinutesIsAnHour", seconds(59 * 60 + 1), false, false, "1h"},
                      CountdownCase{"AnHourAndAHalfKeepsTheHour", seconds(90 * 60), false, false, "1h"},
                      CountdownCase{"ADayIsADay", seconds(24 * 3600), false, false, "1d"},
                      CountdownCase{"InProgressCountsToTheEnd", seconds(20 * 60), true, false, "20m"},
                      CountdownCase{"AnOverdueReminderCountsSinceItsDue", seconds(-5 * 60), true, true, "5m"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class LongCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

// The whole countdown of the same item: seconds up to half a minute, then minutes rounded up.
TEST_P(LongCountdownTest, SecondsUpToHalfAMinuteThenWholeMinutesRoundedUp) {
    const CountdownCase& c = GetParam();
    const TimePoint now = berlin(10, 9, 0);
    const TimePoint target = now + c.untilTarget;
    EventModel item;
    item.type = c.reminder ? EventType::reminder() : EventType::event(EventStatus::accepted);
    item.start = c.inProgress && !c.reminder ? target - std::chrono::hours(1) : target;
    item.end = c.inProgress && !c.reminder ? target : target + std::chrono::hours(1);
    const Calendar calendar = Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"});
    DateComponentsFormatter formatter(calendar);
    formatter.setMaximumUnitCount(2);
    EXPECT_EQ(relativeTimeText(NextEvent{item, c.inProgress}, now, calendar, formatter), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, LongCountdownTest,
    ::testing::Values(CountdownCase{"ThirtySecondsAreSeconds", seconds(30), false, false, "in 30s"},
                      CountdownCase{"ThirtyOneSecondsRoundUpToAMinute", seconds(31), false, false, "in 1m"},
                      CountdownCase{"AMinuteAndThirtySecondsRoundUp", seconds(90), false, false, "in 2m"},
                      CountdownCase{"InProgressThirtySecondsLeft", seconds(30), true, false, "30s left"},
                      CountdownCase{"AReminderAMinuteAndASecondOverdue", seconds(-61), true, true, "1m ago"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct FrameCase {
    const char* name;
    bool showIcon;
    StatusItemIconStyle style;
    bool background;
    DateSquareFrame expected;
};

class DateSquareFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DateSquareFrameTest, TheDateIsInEveryFrame) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(dateSquareFrame(c.showIcon, c.style, c.background), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DateSquareFrameTest,
    ::testing::Values(
        FrameCase{"CalendarStyleShowsTheDateOnTheSheet", true, StatusItemIconStyle::calendar, false,
                  DateSquareFrame::sheet},
        FrameCase{"DateStyleOnTheSheet", true, StatusItemIconStyle::date, false, DateSquareFrame::sheet},
        FrameCase{"WeekdayStyleBelowTheWeekday", true, StatusItemIconStyle::dayOfWeek, false, DateSquareFrame::weekday},
        FrameCase{"IconOffTheDateAlone", false, StatusItemIconStyle::date, false, DateSquareFrame::plain},
        FrameCase{"BackgroundKnocksTheDateOut", true, StatusItemIconStyle::calendar, true, DateSquareFrame::knockedOut},
        FrameCase{"BackgroundWithTheIconOff", false, StatusItemIconStyle::dayOfWeek, true,
                  DateSquareFrame::knockedOut}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

int coverage(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return covered;
}

// "Show icon" off must never leave the picture empty, and each day must look like itself.
TEST(DateSquaresTest, EverySizeOfEveryFrameCarriesTheDayAndNoTwoDaysLookAlike) {
    ensureGuiApplication();
    auto main = std::make_shared<rx::VirtualTimeScheduler>();
    main->advanceTo(virtualTime(berlin(15, 9, 0)));
    const auto dates = pinnedDates(main);
    for (const DateSquareFrame frame :
         {DateSquareFrame::sheet, DateSquareFrame::weekday, DateSquareFrame::plain, DateSquareFrame::knockedOut}) {
        const QList<QImage> squares = dateSquares(frame, false, *dates);
        ASSERT_EQ(squares.size(), static_cast<qsizetype>(traySquareSides.size()));
        for (qsizetype i = 0; i < squares.size(); ++i) {
            const int side = traySquareSides[static_cast<std::size_t>(i)];
            EXPECT_EQ(squares[i].size(), QSize(side, side));
            EXPECT_GT(coverage(squares[i]), side * side / 10) << "frame " << int(frame) << " at " << side;
            EXPECT_NE(drawDateSquare(side, frame, "15", "SUN"), drawDateSquare(side, frame, "16", "SUN"));
        }
        EXPECT_EQ(squares.front(), drawDateSquare(16, frame, "15", "SUN")) << "today, the 15th, a Sunday";
    }
}

TEST(DateSquaresTest, ABirthdayAddsThePresentWithoutLosingTheDay) {
    ensureGuiApplication();
    const QImage plain = drawDateSquare(22, DateSquareFrame::plain, "15", "SUN");
    const QImage withGift = drawDateSquare(22, DateSquareFrame::plain, "15", "SUN", true);
    EXPECT_NE(plain, withGift);
    const DateSquareLayout layout = layoutDateSquare(22, DateSquareFrame::plain, "15", "SUN", true);
    EXPECT_GT(layout.badge.center().x(), 11) << "the present in the right half";
    EXPECT_LT(layout.badge.center().y(), 11) << "and the top half";
    EXPECT_FALSE(layout.digits.isEmpty());
}

// A tray that shows its own label beside the icons recolours neither: the icons must stand
// out from a light and a dark panel by themselves, in every style, with and without the
// background, at one and two device pixels per point.
TEST(TrayIconPictureTest, TheIconsBesideTheLabelStandOutOnLightAndDarkPanels) {
    ensureGuiApplication();
    auto main = std::make_shared<rx::VirtualTimeScheduler>();
    main->advanceTo(virtualTime(berlin(15, 9, 0)));
    const auto dates = pinnedDates(main);
    const QColor panels[] = {QColor(0xf2, 0xf2, 0xf2), QColor(0x31, 0x36, 0x3b), QColor(0, 0, 0)};
    for (const StatusItemIconStyle style :
         {StatusItemIconStyle::calendar, StatusItemIconStyle::date, StatusItemIconStyle::dayOfWeek}) {
        const TemplateImage icon{QSizeF(17.25, 15), [style, dates](QPainter& painter) {
                                     drawStatusItemIcon(painter, style, *dates, QRectF(0, 0, 17.25, 15), 2.5, 2.0, 3.5);
                                 }};
        for (const bool background : {false, true}) {
            for (const double scale : {1.0, 2.0}) {
                const QImage picture = trayIconPicture({icon}, background, scale);
                ASSERT_FALSE(picture.isNull());
                EXPECT_NE(picture.format(), QImage::Format_Alpha8) << "no template: a tray would not colour it";
                for (const QColor& panel : panels) {
                    const auto [covered, standing] = test::pixelsStandingOut(picture, panel);
                    EXPECT_GT(covered, 20);
                    // By its ink on a dark panel, by its edge on a light one.
                    EXPECT_GT(standing, covered / 4)
                        << "style " << int(style) << (background ? " with" : " without") << " background at " << scale
                        << " on " << panel.name().toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace vantor::testing
