#include <memory>
#include <string>
#include <vector>

#include <QPainter>

#include <gtest/gtest.h>

#include "core/streams/SecondTicks.h"
#include "shell/status/model/StatusItemViewModel.h"
#include "tests/shell/ShellFakes.h"

namespace vantor::testing {
namespace {

// A stand-in gift: as wide as it is tall, a little wider than its point size.
TemplateImage fakeGift(double pointSize) {
    return TemplateImage{QSizeF(pointSize + 1, pointSize + 2), [pointSize](QPainter& p) {
                             p.fillRect(QRectF(0, 0, pointSize + 1, pointSize + 2), Qt::black);
                         }};
}

EventModel birthdayItem() {
    EventModel e;
    e.id = "ada";
    e.type = EventType::birthday();
    return e;
}

class StatusItemViewModelTest : public ::testing::Test {
protected:
    StatusItemViewModelTest() {
        ensureGuiApplication();
        main_->advanceTo(virtualTime(berlin(10, 9, 30)));
    }

    StatusItemViewModel& model() {
        if (!model_) {
            model_ = std::make_unique<StatusItemViewModel>(refresh_.asObservable(), ids_.asObservable(), settings_,
                                                           dates_, screens_, service_, center_, main_,
                                                           wholeSecondTicks(main_), fakeGift);
        }
        return *model_;
    }
    // Lets the main scheduler run what is due, the image's 1 ns debounce included.
    void runMain() { main_->advanceBy(std::chrono::nanoseconds(1)); }

    std::shared_ptr<rx::VirtualTimeScheduler> main_ = std::make_shared<rx::VirtualTimeScheduler>();
    std::shared_ptr<const DateProviding> dates_ = pinnedDates(main_);
    std::shared_ptr<FakeItemService> service_ = std::make_shared<FakeItemService>();
    std::shared_ptr<FakeScreens> screens_ = std::make_shared<FakeScreens>();
    FakeItemSettings settings_;
    rx::PublishSubject<rx::Unit> refresh_;
    rx::BehaviorSubject<std::vector<Text>> ids_{{"birthdays"}};
    NotificationCenter center_;
    std::unique_ptr<StatusItemViewModel> model_;
};

struct TickCase {
    const char* name;
    const char* format;
    bool ticks;
};

class DateFormatTicksTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(DateFormatTicksTest, TimeFieldsTick) { EXPECT_EQ(dateFormatTicks(GetParam().format), GetParam().ticks); }

INSTANTIATE_TEST_SUITE_P(Formats, DateFormatTicksTest,
                         ::testing::Values(TickCase{"DefaultDateOnly", "E d MMM yyyy", false},
                                           TickCase{"HoursMinutesSeconds", "HH:mm:ss", true},
                                           TickCase{"HoursOneToTwentyFour", "E kk:mm", true},
                                           TickCase{"HoursZeroToEleven", "K a", true},
                                           TickCase{"QuotedWordWithAnH", "d 'Month'", true},
                                           TickCase{"Empty", "", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StatusItemViewModelTest, TheDefaultFormatChangesOnRefreshOnly) {
    Recorder text(model().dateText());
    EXPECT_EQ(text.values, std::vector<std::string>{"Tue 10 Mar 2026"});
    main_->advanceTo(virtualTime(berlin(11, 9, 30)));
    EXPECT_EQ(text.values.size(), 1u) << "no timer";
    refresh_.onNext(rx::unit);
    EXPECT_EQ(text.last(), "Wed 11 Mar 2026");
    center_.post(Notification{notifications::currentLocaleDidChange});
    EXPECT_EQ(text.values.size(), 2u) << "rebuilt on a locale change, unchanged text not sent";
}

struct TickingCase {
    const char* name;
    const char* format;
    const char* first;
    const char* second;
};

class TickingFormatTest : public StatusItemViewModelTest, public ::testing::WithParamInterface<TickingCase> {};

TEST_P(TickingFormatTest, TheTextFollowsTheClock) {
    settings_.dateFormat.onNext(GetParam().format);
    Recorder text(model().dateText());
    EXPECT_EQ(text.last(), GetParam().first);
    main_->advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(text.last(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Formats, TickingFormatTest,
                         ::testing::Values(TickingCase{"Seconds", "HH:mm:ss", "09:30:00", "09:30:01"},
                                           TickingCase{"HoursOneToTwentyFourTick", "kk:mm:ss", "09:30:00", "09:30:01"},
                                           TickingCase{"HoursZeroToElevenTick", "KK:mm:ss", "09:30:00", "09:30:01"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StatusItemViewModelTest, AStandardStyleIgnoresTheCustomFormatAndNeverTicks) {
    settings_.dateStyle.onNext(FormatStyle::short_);
    settings_.dateFormat.onNext("HH:mm:ss");
    Recorder text(model().dateText());
    EXPECT_EQ(text.last(), "3/10/26");
    main_->advanceBy(std::chrono::seconds(5));
    EXPECT_EQ(text.values.size(), 1u);
    EXPECT_EQ(main_->pendingCount(), 0u) << "no timer left waiting";
}

TEST_F(StatusItemViewModelTest, TheSecondTimerRunsOnlyWhileTheCustomFormatShowsTheTime) {
    Recorder text(model().dateText());
    EXPECT_EQ(main_->pendingCount(), 0u) << "a date-only format waits for no tick";
    settings_.dateFormat.onNext("E d MMM HH:mm");
    EXPECT_EQ(main_->pendingCount(), 1u);
    main_->advanceBy(std::chrono::seconds(61));
    EXPECT_EQ(text.last(), "Tue 10 Mar 09:31");
    settings_.dateFormat.onNext("E d MMM yyyy");
    EXPECT_EQ(main_->pendingCount(), 0u) << "the tick stops with the time in the format";
    const auto count = text.values.size();
    main_->advanceBy(std::chrono::minutes(5));
    EXPECT_EQ(text.values.size(), count);
}

TEST_F(StatusItemViewModelTest, AnEmptyFormatShowsQuestionMarks) {
    settings_.dateFormat.onNext("");
    Recorder text(model().dateText());
    EXPECT_EQ(text.last(), "???");
}

// A large folder answers late: the date must not wait for it.
TEST_F(StatusItemViewModelTest, TheDateShowsBeforeTheFirstBirthdayAnswerAndTheGiftJoinsWithIt) {
    service_->holdAnswers = true;
    settings_.iconStyle.onNext(StatusItemIconStyle::date); // the gift goes beside this icon
    Recorder icons(model().iconsAndText());
    Recorder image(model().image());
    runMain();
    ASSERT_EQ(image.values.size(), 1u) << "no image while the birthday query runs";
    ASSERT_FALSE(icons.values.empty());
    EXPECT_FALSE(icons.last().birthday);
    EXPECT_FALSE(icons.last().text.empty());
    const std::size_t withoutGift = icons.last().images.size();

    service_->holdAnswers = false;
    service_->items = {birthdayItem()};
    service_->changes.onNext(rx::unit);
    runMain();
    EXPECT_TRUE(icons.last().birthday);
    EXPECT_EQ(icons.last().images.size(), withoutGift + 1) << "the gift joins the icon";
    EXPECT_EQ(image.values.size(), 2u);
}

TEST_F(StatusItemViewModelTest, AFailedBirthdayQueryAnswersNoBirthday) {
    service_->failQueries = true;
    Recorder birthday(model().hasBirthdayToday());
    Recorder image(model().image());
    runMain();
    EXPECT_EQ(birthday.values, (std::vector<bool>{false, false})) << "the start value, then the failed answer";
    EXPECT_EQ(image.values.size(), 1u) << "the item is not left blank";
}

TEST_F(StatusItemViewModelTest, TheBirthdayQueryCoversTodayAndRunsAgainOnRefreshAndStoreChange) {
    Recorder birthday(model().hasBirthdayToday());
    ASSERT_EQ(service_->queries.size(), 1u);
    EXPECT_EQ(service_->queries[0].from, berlin(10, 0, 0));
    EXPECT_EQ(service_->queries[0].to, berlin(10, 23, 59, 59));
    service_->items = {birthdayItem()};
    refresh_.onNext(rx::unit);
    service_->changes.onNext(rx::unit);
    EXPECT_EQ(birthday.values, (std::vector<bool>{false, false, true, true}))
        << "no birthday until the first answer; equal answers are not suppressed";
}

struct IconsCase {
    const char* name;
    bool showDate;
    bool showIcon;
    StatusItemIconStyle style;
    bool birthday;
    std::vector<QSizeF> images; // sizes, in order
};

class IconsAndTextTest : public StatusItemViewModelTest, public ::testing::WithParamInterface<IconsCase> {};

TEST_P(IconsAndTextTest, ImagesInOrder) {
    const auto& c = GetParam();
    settings_.showDate.onNext(c.showDate);
    settings_.showIcon.onNext(c.showIcon);
    settings_.iconStyle.onNext(c.style);
    if (c.birthday) service_->items = {birthdayItem()};
    Recorder icons(model().iconsAndText());
    ASSERT_FALSE(icons.values.empty());
    std::vector<QSizeF> sizes;
    for (const auto& image : icons.last().images)
        sizes.push_back(image.size);
    EXPECT_EQ(sizes, c.images);
}

const QSizeF giftBeside(14, 15); // point size 13
const QSizeF giftAlone(15, 16);  // point size 14
const QSizeF iconBeside(1.15 * 15, 15);
const QSizeF iconAlone(1.15 * 16, 16);

INSTANTIATE_TEST_SUITE_P(
    Cases, IconsAndTextTest,
    ::testing::Values(
        IconsCase{
            "DateOffNoBirthdayStillShowsTheIcon", false, false, StatusItemIconStyle::calendar, false, {iconAlone}},
        IconsCase{
            "DateOffBirthdayCalendarStyleOnlyGift", false, true, StatusItemIconStyle::calendar, true, {giftAlone}},
        IconsCase{"DateOffBirthdayIconOffOnlyGift", false, false, StatusItemIconStyle::date, true, {giftAlone}},
        IconsCase{"DateOffBirthdayDateStyleBoth", false, true, StatusItemIconStyle::date, true, {giftAlone, iconAlone}},
        IconsCase{"BesideTextDayOfWeekWithBirthday",
                  true,
                  true,
                  StatusItemIconStyle::dayOfWeek,
                  true,
                  {giftBeside, iconBeside}},
        IconsCase{"TextAloneWhenIconOff", true, false, StatusItemIconStyle::calendar, false, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StatusItemViewModelTest, ImageWidthIsImagesPlusSpacingPlusText) {
    settings_.iconStyle.onNext(StatusItemIconStyle::date);
    service_->items = {birthdayItem()};
    Recorder image(model().image());
    runMain();
    ASSERT_EQ(image.values.size(), 1u);
    const double text = measureStatusItemText("Tue 10 Mar 2026", false);
    EXPECT_GT(text, 50);
    EXPECT_DOUBLE_EQ(image.last().width(), 14 + 4 + 17.25 + 4 + text);
    EXPECT_DOUBLE_EQ(image.last().height(), 15);
}

TEST_F(StatusItemViewModelTest, TheGiftAloneIsExactlyItsOwnWidth) {
    settings_.showDate.onNext(false);
    service_->items = {birthdayItem()};
    Recorder image(model().image());
    runMain();
    EXPECT_DOUBLE_EQ(image.last().width(), 15);
    EXPECT_DOUBLE_EQ(image.last().height(), 16);
}

TEST_F(StatusItemViewModelTest, SettingsWrittenTogetherGiveOneRendering) {
    Recorder image(model().image());
    runMain();
    settings_.background.onNext(true);
    settings_.showIcon.onNext(false);
    runMain();
    EXPECT_EQ(image.values.size(), 2u);
}

struct BackgroundCase {
    const char* name;
    bool showDate;
    double extraWidth;
    double extraHeight;
};

class BackgroundTest : public StatusItemViewModelTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, TheCanvasAddsTheMargins) {
    settings_.showDate.onNext(GetParam().showDate);
    const IconsAndText icons{{TemplateImage{QSizeF(17.25, 15), {}}}, GetParam().showDate ? "Tue 10 Mar" : ""};
    const double text = measureStatusItemText(icons.text, true);
    const auto plain = composeStatusItemImage(icons, false, text);
    const auto knocked = composeStatusItemImage(icons, true, text);
    EXPECT_DOUBLE_EQ(knocked.width() - plain.width(), GetParam().extraWidth);
    EXPECT_DOUBLE_EQ(knocked.height() - plain.height(), GetParam().extraHeight);
}

INSTANTIATE_TEST_SUITE_P(Margins, BackgroundTest,
                         ::testing::Values(BackgroundCase{"WithText", true, 8, 3},
                                           BackgroundCase{"WithoutText", false, 1, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StatusItemTextTest, RegularWeightWithBackgroundMediumWithout) {
    ensureGuiApplication();
    EXPECT_EQ(statusItemFont(true).weight(), QFont::Normal);
    EXPECT_EQ(statusItemFont(false).weight(), QFont::Medium);
    EXPECT_DOUBLE_EQ(statusItemFont(false).pointSizeF(), 12.5);
}

TEST(StatusItemImageTest, TheBackgroundShowsIconsAndTextAsHoles) {
    ensureGuiApplication();
    const IconsAndText icons{
        {TemplateImage{QSizeF(10, 15), [](QPainter& p) { p.fillRect(QRectF(0, 0, 10, 15), Qt::black); }}}, ""};
    const QImage image = composeStatusItemImage(icons, true, 0).render(1);
    ASSERT_EQ(image.size(), QSize(11, 16));
    EXPECT_EQ(qAlpha(image.pixel(5, 8)), 0) << "the icon is punched out";
    EXPECT_EQ(qAlpha(image.pixel(0, 8)), 255) << "the half-point margin stays filled";
}

struct WidthStep {
    std::string text;
    double measured;
    std::string format;
    double expected;
};

struct WidthCase {
    const char* name;
    std::vector<WidthStep> steps;
};

class DateTextWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DateTextWidthTest, NeverNarrowsWhileATimeTicks) {
    DateTextWidth width;
    for (const auto& step : GetParam().steps) {
        EXPECT_DOUBLE_EQ(width.next(step.text, step.measured, step.format), step.expected) << step.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DateTextWidthTest,
    ::testing::Values(
        WidthCase{"TickingFormatKeepsTheWidest",
                  {{"11:11", 30, "HH:mm", 30}, {"10:00", 34, "HH:mm", 34}, {"11:11", 30, "HH:mm", 34}}},
        WidthCase{"AFormatChangeNarrows", {{"10:00", 34, "HH:mm", 34}, {"10", 12, "HH", 12}}},
        WidthCase{"EmptyTextResets", {{"10:00", 34, "HH:mm", 34}, {"", 0, "HH:mm", 0}, {"11:11", 30, "HH:mm", 30}}},
        WidthCase{"DateOnlyFormatFollowsTheText", {{"Wed 11", 40, "E d", 40}, {"Thu 1", 33, "E d", 33}}},
        WidthCase{"HoursOneToTwentyFourKeepTheWidest", {{"24:00", 34, "kk:mm", 34}, {"11:11", 30, "kk:mm", 34}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vantor::testing
