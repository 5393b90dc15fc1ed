#include "settings/model/SettingsViewModel.h"

#include "tests/settings/ViewModelFixture.h"

namespace vantor {
namespace {

using testing::march5;
using testing::Recorder;
using Options = std::vector<DateFormatOption>;

class SettingsOptionsTest : public testing::ViewModelFixture {
protected:
    static std::vector<int> indexes(const std::vector<WeekDay>& days) {
        std::vector<int> result;
        for (const auto& day : days)
            result.push_back(day.index);
        return result;
    }
};

TEST_F(SettingsOptionsTest, DateFormatOptionsAreTodayInEachStyleThenTheCustomEntry) {
    const Recorder options(viewModel->dateFormatOptions());
    const Options expected{{FormatStyle::short_, "3/5/24"},
                           {FormatStyle::medium, "Mar 5, 2024"},
                           {FormatStyle::long_, "March 5, 2024"},
                           {FormatStyle::full, "Tuesday, March 5, 2024"},
                           {FormatStyle::none, "Custom..."}};
    EXPECT_EQ(options.values, std::vector<Options>{expected});
}

TEST_F(SettingsOptionsTest, StylesThatGiveTheSameTextYieldOneEntry) {
    // Estonian writes the medium and the long date alike.
    dateProvider->set(Calendar::forLocale("et_EE", TimeZone{"Europe/Tallinn"}));
    const Recorder options(viewModel->dateFormatOptions());
    std::vector<FormatStyle> styles;
    for (const auto& option : options.last())
        styles.push_back(option.style);
    EXPECT_EQ(styles, (std::vector<FormatStyle>{FormatStyle::short_, FormatStyle::medium, FormatStyle::full,
                                                FormatStyle::none}));
}

TEST_F(SettingsOptionsTest, OptionsAreMadeAgainOnADayOrLocaleChangeAndSharedBetweenSubscribers) {
    const Recorder first(viewModel->dateFormatOptions());
    const Recorder second(viewModel->dateFormatOptions());
    EXPECT_EQ(dateProvider->nowReads, 1);

    dateProvider->set(march5() + std::chrono::days{1});
    postDayChange();
    EXPECT_EQ(first.last().front().title, "3/6/24");
    EXPECT_EQ(second.last().front().title, "3/6/24");

    dateProvider->set(Calendar::forLocale("de_DE", TimeZone{"Europe/Berlin"}));
    postLocaleChange();
    EXPECT_EQ(first.last().front().title, "06.03.24");
    notificationCenter.post({notifications::workspaceDidWake});
    EXPECT_EQ(first.values.size(), 3u);
    EXPECT_EQ(dateProvider->nowReads, 3);
}

TEST_F(SettingsOptionsTest, IconStyleOptionsHaveOnePictureEachAndAreDrawnAgainAfterMidnight) {
    const Recorder options(viewModel->iconStyleOptions());
    ASSERT_EQ(options.values.size(), 1u);
    const auto today = options.last();
    ASSERT_EQ(today.size(), 3u);
    const std::vector<std::string> titles{today[0].title, today[1].title, today[2].title};
    EXPECT_EQ(titles, (std::vector<std::string>{"calendar", "date", "dayOfWeek"}));
    for (const auto& option : today) {
        EXPECT_EQ(option.image.deviceIndependentSize(), QSizeF(17.5, 15)) << option.title;
        EXPECT_FALSE(option.image.isNull());
    }

    dateProvider->set(march5() + std::chrono::days{1});
    postDayChange();
    ASSERT_EQ(options.values.size(), 2u);
    EXPECT_EQ(options.last()[0].image, today[0].image) << "the calendar sheet has no date in it";
    EXPECT_NE(options.last()[1].image, today[1].image) << "the day number changed";
}

TEST_F(SettingsOptionsTest, RangeLabelIsTheAbbreviatedDurationInTheInText) {
    const Recorder label(viewModel->eventStatusItemCheckRangeLabel());
    EXPECT_EQ(label.last(), "in 6h");
    viewModel->eventStatusItemCheckRangeObserver.onNext(1);
    EXPECT_EQ(label.last(), "in 1h");
}

TEST_F(SettingsOptionsTest, WeekdayOptionsStartOnTheFirstWeekdayOfTheLocale) {
    const Recorder us(viewModel->highlightedWeekdaysOptions());
    EXPECT_EQ(indexes(us.last()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(us.last().front(), (WeekDay{"S", true, 0}));

    dateProvider->set(Calendar::forLocale("en_GB", TimeZone{"Europe/London"}));
    postLocaleChange();
    const auto monday = us.last();
    EXPECT_EQ(indexes(monday), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    std::vector<bool> highlighted;
    for (const auto& day : monday)
        highlighted.push_back(day.isHighlighted);
    EXPECT_EQ(highlighted, (std::vector<bool>{false, false, false, false, false, true, true}));
    EXPECT_EQ(monday.front().title, "M");
}

TEST_F(SettingsOptionsTest, WeekdayOptionsFollowTheToggles) {
    const Recorder options(viewModel->highlightedWeekdaysOptions());
    viewModel->toggleHighlightedWeekday.onNext(3);
    viewModel->toggleHighlightedWeekday.onNext(0);
    std::vector<int> highlighted;
    for (const auto& day : options.last()) {
        if (day.isHighlighted) highlighted.push_back(day.index);
    }
    EXPECT_EQ(highlighted, (std::vector<int>{3, 6}));
}

TEST_F(SettingsOptionsTest, SharedStreamsStartAfreshAfterTheLastSubscriberLeaves) {
    { const Recorder options(viewModel->dateFormatOptions()); }
    dateProvider->set(march5() + std::chrono::days{2});
    const Recorder again(viewModel->dateFormatOptions());
    EXPECT_EQ(again.values.size(), 1u);
    EXPECT_EQ(again.last().front().title, "3/7/24");
}

} // namespace
} // namespace vantor
