#include "settings/model/SettingsViewModel.h"

#include <fstream>

#include "tests/settings/ViewModelFixture.h"
#include "tests/support/CaseName.h"

namespace vantor {
namespace {

using testing::Recorder;

class SettingsViewModelTest : public testing::ViewModelFixture {};

TEST_F(SettingsViewModelTest, RegistersTheDefaultsAndShowsThemOnAFreshInstall) {
    EXPECT_EQ(Recorder(viewModel->statusItemDateFormat()).values, std::vector<std::string>{"E d MMM yyyy"});
    EXPECT_EQ(Recorder(viewModel->statusItemDateStyle()).values, std::vector<FormatStyle>{FormatStyle::short_});
    EXPECT_EQ(Recorder(viewModel->eventStatusItemCheckRange()).values, std::vector<int>{6});
    EXPECT_EQ(Recorder(viewModel->calendarScaling()).values, std::vector<double>{1.0});
    EXPECT_EQ(Recorder(viewModel->highlightedWeekdays()).values, (std::vector<std::vector<int>>{{0, 6}}));
    EXPECT_EQ(Recorder(viewModel->popoverMaterial()).values, std::vector<PopoverMaterial>{PopoverMaterial::headerView});
    EXPECT_EQ(viewModel->dateFormatPlaceholder, "E d MMM yyyy");
    EXPECT_FALSE(std::filesystem::exists(store->path()));
}

struct ShownCase {
    const char* name;
    bool iconSetting;
    bool dateSetting;
    bool iconShown;
    bool dateShown;
};

class IconAndDateShown : public testing::ViewModelFixture, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(IconAndDateShown, TheIconIsForcedOnWhileTheDateIsOff) {
    const Recorder icon(viewModel->showStatusItemIcon());
    const Recorder date(viewModel->showStatusItemDate());
    viewModel->toggleStatusItemIcon.onNext(GetParam().iconSetting);
    viewModel->toggleStatusItemDate.onNext(GetParam().dateSetting);
    EXPECT_EQ(icon.last(), GetParam().iconShown);
    EXPECT_EQ(date.last(), GetParam().dateShown);
}

INSTANTIATE_TEST_SUITE_P(Table, IconAndDateShown,
                         ::testing::Values(ShownCase{"bothOff", false, false, true, false},
                                           ShownCase{"dateOnly", false, true, false, true},
                                           ShownCase{"iconOnly", true, false, true, false},
                                           ShownCase{"both", true, true, true, true}),
                         test::CaseName());

TEST_F(SettingsViewModelTest, AnIconStyleTextThatNamesNoStyleShowsAsCalendarAndStaysStored) {
    const Recorder styles(viewModel->statusItemIconStyle());
    for (const char* raw : {"dayOfWeek", "", "sparkles", "date", "Date"})
        store->set(defaults.statusItemIconStyle.key(), raw);
    const std::vector<StatusItemIconStyle> expected{StatusItemIconStyle::calendar, StatusItemIconStyle::dayOfWeek,
                                                    StatusItemIconStyle::calendar, StatusItemIconStyle::calendar,
                                                    StatusItemIconStyle::date,     StatusItemIconStyle::calendar};
    EXPECT_EQ(styles.values, expected);
    EXPECT_EQ(defaults.statusItemIconStyle.get(), "Date");
}

TEST_F(SettingsViewModelTest, StoredDateStylesOutsideOneToFourAreTheCustomStyle) {
    const Recorder styles(viewModel->statusItemDateStyle());
    // A negative number is no style at all: the default, short, stands in for it.
    for (const std::int64_t stored : {0, 3, 9, -1, 4})
        store->set(defaults.statusItemDateStyle.key(), stored);
    const std::vector<FormatStyle> expected{FormatStyle::short_, FormatStyle::none,   FormatStyle::long_,
                                            FormatStyle::none,   FormatStyle::short_, FormatStyle::full};
    EXPECT_EQ(styles.values, expected);
}

struct CustomFieldCase {
    const char* name;
    std::int64_t storedStyle;
    bool dateShown;
    bool visible;
};

class CustomFormatField : public testing::ViewModelFixture, public ::testing::WithParamInterface<CustomFieldCase> {};

TEST_P(CustomFormatField, ShowsForACustomStyleWhileTheDateIsShown) {
    store->set(defaults.statusItemDateStyle.key(), GetParam().storedStyle);
    viewModel->toggleStatusItemDate.onNext(GetParam().dateShown);
    EXPECT_EQ(Recorder(viewModel->isDateFormatInputVisible()).values, std::vector<bool>{GetParam().visible});
}

INSTANTIATE_TEST_SUITE_P(Table, CustomFormatField,
                         ::testing::Values(CustomFieldCase{"customWithDate", 0, true, true},
                                           CustomFieldCase{"customWithoutDate", 0, false, false},
                                           CustomFieldCase{"medium", 2, true, false},
                                           CustomFieldCase{"beyondFull", 9, true, true},
                                           CustomFieldCase{"negativeIsIgnored", -1, true, false},
                                           CustomFieldCase{"negativeWithoutDate", -1, false, false}),
                         test::CaseName());

TEST_F(SettingsViewModelTest, TheCustomFieldFlagChangesOnlyWhenItsValueDoes) {
    const Recorder visible(viewModel->isDateFormatInputVisible());
    viewModel->toggleStatusItemDate.onNext(true);
    viewModel->statusItemDateStyleObserver.onNext(FormatStyle::medium);
    viewModel->statusItemDateStyleObserver.onNext(FormatStyle::none);
    viewModel->toggleStatusItemDate.onNext(true);
    viewModel->toggleStatusItemDate.onNext(false);
    EXPECT_EQ(visible.values, (std::vector<bool>{false, true, false}));
}

struct ToggleCase {
    const char* name;
    std::vector<int> stored;
    int toggled;
    std::vector<int> result;
};

class ToggleHighlightedWeekday : public testing::ViewModelFixture, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleHighlightedWeekday, AddsAtTheEndOrRemovesEveryCopy) {
    defaults.highlightedWeekdays.set(GetParam().stored);
    viewModel->toggleHighlightedWeekday.onNext(GetParam().toggled);
    EXPECT_EQ(defaults.highlightedWeekdays.get(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Table, ToggleHighlightedWeekday,
                         ::testing::Values(ToggleCase{"addsAtTheEnd", {0, 6}, 3, {0, 6, 3}},
                                           ToggleCase{"removesOne", {0, 6, 3}, 0, {6, 3}},
                                           ToggleCase{"removesEveryCopy", {3, 3}, 3, {}},
                                           ToggleCase{"addsToNone", {}, 5, {5}}),
                         test::CaseName());

TEST_F(SettingsViewModelTest, EveryInputStoresItsSettingAtOnce) {
    viewModel->statusItemIconStyleObserver.onNext(StatusItemIconStyle::dayOfWeek);
    viewModel->statusItemDateStyleObserver.onNext(FormatStyle::full);
    viewModel->statusItemDateFormatObserver.onNext("HH:mm");
    viewModel->eventStatusItemCheckRangeObserver.onNext(12);
    viewModel->eventStatusItemLengthObserver.onNext(25);
    viewModel->calendarScalingObserver.onNext(1.1);
    viewModel->transparencyObserver.onNext(4);
    viewModel->togglePastEvents.onNext(false);
    EXPECT_EQ(store->text(defaults.statusItemIconStyle.key()), "dayOfWeek");
    EXPECT_EQ(store->integer(defaults.statusItemDateStyle.key()), 4);
    EXPECT_EQ(defaults.statusItemDateFormat.get(), "HH:mm");
    EXPECT_EQ(defaults.eventStatusItemCheckRange.get(), 12);
    EXPECT_EQ(defaults.eventStatusItemLength.get(), 25);
    EXPECT_DOUBLE_EQ(defaults.calendarScaling.get(), 1.1);
    EXPECT_EQ(defaults.transparencyLevel.get(), 4);
    EXPECT_FALSE(defaults.showPastEvents.get());
}

TEST_F(SettingsViewModelTest, InputsIgnoreErrorsAndCompletionsAndKeepWorking) {
    const Recorder numbers(viewModel->showWeekNumbers());
    viewModel->toggleWeekNumbers.onError(std::make_exception_ptr(std::runtime_error("boom")));
    viewModel->toggleWeekNumbers.onCompleted();
    viewModel->toggleWeekNumbers.onNext(true);
    EXPECT_EQ(numbers.values, (std::vector<bool>{false, true}));
}

TEST_F(SettingsViewModelTest, AnInputWhoseWriteFailsReportsItAndKeepsTheOldValue) {
    std::filesystem::create_directories(store->path()); // a folder where the file should be
    ::testing::internal::CaptureStderr();
    viewModel->toggleWeekNumbers.onNext(true);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not stored"), std::string::npos);
    EXPECT_FALSE(defaults.showWeekNumbers.get());
}

TEST_F(SettingsViewModelTest, TheLaunchAtLoginSwitchWritesTheAutostartEntry) {
    const Recorder launch(viewModel->autoLaunch());
    viewModel->toggleAutoLaunch.onNext(true);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "autostart" / "vantor-calendar.desktop"));
    viewModel->toggleAutoLaunch.onNext(false);
    EXPECT_EQ(launch.values, (std::vector<bool>{false, true, false}));
}

TEST_F(SettingsViewModelTest, MaterialsFollowTheLevelsAndAnUnknownLevelGetsTheDefault) {
    const Recorder materials(viewModel->popoverMaterial());
    for (const int level : {0, 1, 2, 3, 4, 5, 40, -1})
        store->set(defaults.transparencyLevel.key(), level);
    const std::vector<PopoverMaterial> expected{PopoverMaterial::headerView, PopoverMaterial::contentBackground,
                                                PopoverMaterial::sheet,      PopoverMaterial::headerView,
                                                PopoverMaterial::menu,       PopoverMaterial::popover,
                                                PopoverMaterial::hudWindow,  PopoverMaterial::headerView,
                                                PopoverMaterial::headerView};
    EXPECT_EQ(materials.values, expected);
}

} // namespace
} // namespace vantor
