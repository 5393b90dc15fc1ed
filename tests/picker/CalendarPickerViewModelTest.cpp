#include <filesystem>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/rx/DisposeBag.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/settingsstore/SettingsStore.h"
#include "settings/model/CalendarPickerViewModel.h"
#include "tests/picker/FakeCalendarService.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::testing {
namespace {

using Ids = std::vector<Text>;

CalendarModel calendar(const char* id) { return CalendarModel{id, "account", id, Color::rgba(0, 0, 1)}; }

// Every value a stream sent while the recorder lives.
template <class T>
class Recorder {
public:
    explicit Recorder(const rx::Observable<T>& stream) {
        stream.subscribe([this](const T& value) { values.push_back(value); }).disposedBy(bag_);
    }
    const T& last() const { return values.at(values.size() - 1); }
    std::vector<T> values;

private:
    rx::DisposeBag bag_;
};

class CalendarPickerViewModelTest : public ::testing::Test {
protected:
    CalendarPickerViewModelTest() {
        settings_ = std::make_shared<SettingsStore>(folder_.path() / "settings.json");
        service_->list = {calendar("a"), calendar("m"), calendar("b"), calendar("m")};
    }
    ~CalendarPickerViewModelTest() override {
        picker_.reset();
        service_->held.clear(); // a held request refers back to the service
        settings_.reset();
    }

    CalendarPickerViewModel& picker() {
        if (!picker_) {
            picker_ = std::make_unique<CalendarPickerViewModel>(service_, UserDefaults(settings_), main_);
        }
        return *picker_;
    }
    UserDefaults defaults() { return UserDefaults(settings_); }
    // The store changed: the picker lists the calendars again.
    void storeChanged() { service_->changes.onNext(rx::unit); }
    // Lets the main scheduler run what is due.
    void runMain() { main_->advanceBy(rx::Duration::zero()); }

    std::shared_ptr<FakeCalendarService> service_ = std::make_shared<FakeCalendarService>();
    std::shared_ptr<rx::VirtualTimeScheduler> main_ = std::make_shared<rx::VirtualTimeScheduler>();

private:
    test::TemporaryFolder folder_;
    std::shared_ptr<SettingsStore> settings_;
    std::unique_ptr<CalendarPickerViewModel> picker_;
};

TEST_F(CalendarPickerViewModelTest, WithNothingStoredEveryCalendarIsInEffectInStoreOrder) {
    Recorder enabled(picker().enabledCalendars());
    Recorder next(picker().nextEventCalendars());
    EXPECT_TRUE(enabled.values.empty()) << "no list before the first store change";
    storeChanged();
    const Ids all = {"a", "m", "b", "m"};
    EXPECT_EQ(enabled.last(), all);
    EXPECT_EQ(next.last(), all);
}

TEST_F(CalendarPickerViewModelTest, AStoredEmptyListShowsNoCalendar) {
    defaults().enabledCalendars.set(Ids{});
    Recorder enabled(picker().enabledCalendars());
    storeChanged();
    EXPECT_EQ(enabled.last(), Ids{});
}

// A sync tool renames a calendar folder from the composed to the decomposed spelling while the
// program runs: the store knows it only by its new bytes, so the picker lists it anew and the
// effective list asks for it under them.
TEST_F(CalendarPickerViewModelTest, AFolderRenamedToAnotherSpellingIsAskedForUnderItsNewBytes) {
    const char* composed = "Caf\xc3\xa9";    // "é" as one character
    const char* decomposed = "Cafe\xcc\x81"; // "e" and a combining acute accent
    service_->list = {calendar(composed), calendar("b")};
    Recorder listed(picker().calendars());
    Recorder enabled(picker().enabledCalendars());
    storeChanged();
    service_->list = {calendar(decomposed), calendar("b")};
    storeChanged();
    ASSERT_EQ(listed.values.size(), 2U) << "the renamed calendar is a change of the list";
    ASSERT_FALSE(enabled.values.empty());
    EXPECT_EQ(enabled.last().at(0).str(), decomposed);
}

TEST_F(CalendarPickerViewModelTest, ADeletedCalendarIsLeftOutAndLeavesTheStoredListAtTheNextToggle) {
    defaults().enabledCalendars.set(Ids{"gone", "b", "a"});
    Recorder enabled(picker().enabledCalendars());
    storeChanged();
    EXPECT_EQ(enabled.last(), (Ids{"b", "a"}));
    EXPECT_EQ(defaults().enabledCalendars.get(), (Ids{"gone", "b", "a"}));

    picker().toggleCalendar.onNext("m");
    runMain();
    EXPECT_EQ(defaults().enabledCalendars.get(), (Ids{"b", "a", "m"}));
    EXPECT_EQ(enabled.last(), (Ids{"b", "a", "m"}));
}

TEST_F(CalendarPickerViewModelTest, SwitchingACalendarOffAndOnPutsItAtTheEnd) {
    Recorder enabled(picker().enabledCalendars());
    storeChanged();
    picker().toggleCalendar.onNext("a");
    runMain();
    EXPECT_EQ(defaults().enabledCalendars.get(), (Ids{"m", "b", "m"})) << "the first toggle stores an explicit list";
    picker().toggleCalendar.onNext("a");
    runMain();
    EXPECT_EQ(defaults().enabledCalendars.get(), (Ids{"m", "b", "m", "a"}));
    EXPECT_EQ(enabled.last(), (Ids{"m", "b", "m", "a"}));
}

TEST_F(CalendarPickerViewModelTest, ACalendarOfBothKindsGoesOffTwiceAndComesBackOnce) {
    picker();
    storeChanged();
    picker().toggleNextEvent.onNext("m");
    runMain();
    EXPECT_EQ(defaults().nextEventCalendars.get(), (Ids{"a", "b"}));
    picker().toggleNextEvent.onNext("m");
    runMain();
    EXPECT_EQ(defaults().nextEventCalendars.get(), (Ids{"a", "b", "m"}));
    EXPECT_EQ(defaults().enabledCalendars.get(), std::nullopt) << "the other list is left alone";
}

TEST_F(CalendarPickerViewModelTest, TheNewListIsStoredOnTheMainScheduler) {
    picker();
    storeChanged();
    picker().toggleCalendar.onNext("b");
    EXPECT_EQ(defaults().enabledCalendars.get(), std::nullopt);
    runMain();
    EXPECT_EQ(defaults().enabledCalendars.get(), (Ids{"a", "m", "m"}));
}

TEST_F(CalendarPickerViewModelTest, AToggleBeforeTheFirstCalendarListIsDropped) {
    picker().toggleCalendar.onNext("a");
    runMain();
    storeChanged();
    runMain();
    EXPECT_EQ(defaults().enabledCalendars.get(), std::nullopt);
}

TEST_F(CalendarPickerViewModelTest, ALaterStoreChangeReplacesAPendingRequestAndAnUnchangedListIsNotSentAgain) {
    service_->holdAnswers = true;
    Recorder calendars(picker().calendars());
    storeChanged();
    storeChanged();
    service_->answer(0, {calendar("stale")});
    EXPECT_TRUE(calendars.values.empty()) << "the first request was cancelled";
    service_->answer(1, service_->list);
    storeChanged();
    service_->answer(2, service_->list);
    ASSERT_EQ(calendars.values.size(), 1U);
    EXPECT_EQ(calendars.last(), service_->list);
}

TEST_F(CalendarPickerViewModelTest, ShowNextEventFollowsTheStoredSetting) {
    Recorder show(picker().showNextEvent());
    defaults().showEventStatusItem.set(true);
    EXPECT_EQ(show.values, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace vantor::testing
