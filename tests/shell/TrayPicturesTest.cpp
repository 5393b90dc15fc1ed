// The pictures a tray that squares icons shows: the short countdown of a next item at its
// boundaries, and how the main item's square frames the date for each setting.
#include <string>

#include <gtest/gtest.h>

#include <QImage>

#include "core/dates/Calendar.h"
#include "shell/next/model/NextItemChoice.h"
#include "shell/status/model/StatusItemSquares.h"
#include "tests/shell/ShellFakes.h"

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
        const QList<QImage> squares = dateSquares(frame, false, *dates, QImage());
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

TEST(DateSquaresTest, ABirthdayAddsTheGiftWithoutLosingTheDay) {
    ensureGuiApplication();
    QImage gift(16, 16, QImage::Format_ARGB32_Premultiplied);
    gift.fill(Qt::black);
    const QImage plain = drawDateSquare(22, DateSquareFrame::plain, "15", "SUN");
    const QImage withGift = drawDateSquare(22, DateSquareFrame::plain, "15", "SUN", gift);
    EXPECT_NE(plain, withGift);
    // The top right quarter holds the badge; the date still covers the bottom left.
    EXPECT_GT(qAlpha(withGift.pixel(18, 4)), 128) << "the badge in the top right corner";
    int bottomLeft = 0;
    for (int y = 11; y < 22; ++y) {
        for (int x = 0; x < 11; ++x)
            bottomLeft += qAlpha(withGift.pixel(x, y)) > 128 ? 1 : 0;
    }
    EXPECT_GT(bottomLeft, 10);
}

} // namespace
} // namespace vantor::testing
