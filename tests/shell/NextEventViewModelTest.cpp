#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/SecondTicks.h"
#include "platform/settingsstore/SettingsStore.h"
#include "shell/next/model/NextEventViewModel.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::testing {
namespace {

const Color blue = Color::rgba(0, 0, 1);
const Color red = Color::rgba(1, 0, 0);

EventModel item(const char* id, TimePoint start, TimePoint end,
                EventType type = EventType::event(EventStatus::accepted), const char* title = "Stand-up",
                Color color = blue) {
    EventModel e;
    e.id = id;
    e.start = start;
    e.end = end;
    e.title = title;
    e.type = type;
    e.calendar = CalendarModel{"work", "account", "Work", color};
    return e;
}

EventModel reminderDue(const char* id, TimePoint due) {
    auto r = item(id, due, berlin(10, 23, 59, 59), EventType::reminder(), "Pay rent");
    return r;
}

// A menu whose skip the test chooses, or fails.
class FakeMenu final : public NextItemContextMenu {
public:
    rx::Observable<rx::Unit> skipActions() const override { return skips; }
    rx::PublishSubject<rx::Unit> skips;
};

class NextEventViewModelTest : public ::testing::Test {
protected:
    NextEventViewModelTest() {
        main_->advanceTo(virtualTime(berlin(10, 3, 0)));
        store_ = std::make_shared<SettingsStore>(folder_.path() / "settings.json");
    }
    ~NextEventViewModelTest() override { model_.reset(); }

    NextEventViewModel& model(NextEventType type = NextEventType::event) {
        if (!model_) {
            model_ = std::make_unique<NextEventViewModel>(
                type, StatusItemPositions(store_), settings_, ids_.asObservable(), dates_, service_, screens_,
                dayChanged_.asObservable(), wholeSecondTicks(main_), [this](const EventModel&) {
                    menus_.push_back(std::make_shared<FakeMenu>());
                    return menus_.back();
                });
        }
        return *model_;
    }
    void at(TimePoint t) { main_->advanceTo(virtualTime(t)); }
    void skipShownItem() { menus_.back()->skips.onNext(rx::unit); }

    std::shared_ptr<rx::VirtualTimeScheduler> main_ = std::make_shared<rx::VirtualTimeScheduler>();
    std::shared_ptr<const DateProviding> dates_ = pinnedDates(main_);
    std::shared_ptr<FakeItemService> service_ = std::make_shared<FakeItemService>();
    std::shared_ptr<FakeScreens> screens_ = std::make_shared<FakeScreens>();
    FakeItemSettings settings_;
    rx::BehaviorSubject<std::vector<Text>> ids_{{"work"}};
    rx::PublishSubject<rx::Unit> dayChanged_;
    std::vector<std::shared_ptr<FakeMenu>> menus_;
    test::TemporaryFolder folder_;
    std::shared_ptr<SettingsStore> store_;
    std::unique_ptr<NextEventViewModel> model_;
};

struct BoundaryCase {
    const char* name;
    TimePoint now;
    std::optional<std::string> time; // none: nothing chosen
    bool inProgress;
};

class NextEventBoundaryTest : public NextEventViewModelTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(NextEventBoundaryTest, TheTenToElevenEventWithCheckRangeSix) {
    service_->items = {item("standup", berlin(10, 10, 0), berlin(10, 11, 0))};
    at(GetParam().now - std::chrono::seconds(2));
    Recorder hasEvent(model().hasEvent());
    Recorder time(model().time());
    Recorder inProgress(model().isInProgress());
    Recorder background(model().backgroundColor());
    at(GetParam().now);
    if (!GetParam().time) {
        ASSERT_FALSE(hasEvent.values.empty());
        EXPECT_FALSE(hasEvent.last());
        return;
    }
    EXPECT_TRUE(hasEvent.last());
    EXPECT_EQ(time.last(), *GetParam().time);
    EXPECT_EQ(inProgress.last(), GetParam().inProgress);
    EXPECT_EQ(background.last(), GetParam().inProgress ? Color::rgba(0, 0, 1, 0.2) : Color::rgba(0, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, NextEventBoundaryTest,
    ::testing::Values(BoundaryCase{"SixHoursAndASecondBefore", berlin(10, 3, 59, 59), std::nullopt, false},
                      BoundaryCase{"ExactlySixHoursBefore", berlin(10, 4, 0, 0), "in 6h", false},
                      BoundaryCase{"FiveMinutesTwentyBeforeRoundsUp", berlin(10, 9, 54, 40), "in 6m", false},
                      BoundaryCase{"FortySecondsBeforeShowsAMinute", berlin(10, 9, 59, 20), "in 1m", false},
                      BoundaryCase{"TwentySecondsBeforeShowsSeconds", berlin(10, 9, 59, 40), "in 20s", false},
                      BoundaryCase{"AtTheStartAnHourLeft", berlin(10, 10, 0, 0), "1h left", true},
                      BoundaryCase{"AtTheEndNothing", berlin(10, 11, 0, 0), std::nullopt, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(NextEventViewModelTest, AReminderCountsAgoFromItsDueTimeUntilTheEndOfItsDay) {
    service_->items = {reminderDue("rent", berlin(10, 9, 0))};
    at(berlin(10, 8, 29, 58));
    Recorder hasEvent(model(NextEventType::reminder).hasEvent());
    Recorder time(model().time());
    at(berlin(10, 8, 30));
    EXPECT_EQ(time.last(), "in 30m");
    at(berlin(10, 9, 0));
    EXPECT_EQ(time.last(), "0s ago");
    at(berlin(10, 9, 5, 20));
    EXPECT_EQ(time.last(), "5m ago");
    // A day's later ticks through the store's answer again, as after a store change.
    model_.reset();
    at(berlin(10, 23, 59, 57));
    Recorder late(model(NextEventType::reminder).hasEvent());
    at(berlin(10, 23, 59, 58));
    EXPECT_TRUE(late.last());
    at(berlin(10, 23, 59, 59));
    EXPECT_FALSE(late.last());
}

TEST_F(NextEventViewModelTest, BothItemsCountDownTogetherOnTheWholeSecondFromOneTimer) {
    service_->items = {item("standup", berlin(10, 10, 0), berlin(10, 11, 0)), reminderDue("rent", berlin(10, 9, 0))};
    at(berlin(10, 8, 59, 40) + std::chrono::milliseconds(250));
    const auto ticks = wholeSecondTicks(main_);
    const StatusItemPositions positions(store_);
    NextEventViewModel event(NextEventType::event, positions, settings_, ids_.asObservable(), dates_, service_,
                             screens_, dayChanged_.asObservable(), ticks);
    NextEventViewModel reminder(NextEventType::reminder, positions, settings_, ids_.asObservable(), dates_, service_,
                                screens_, dayChanged_.asObservable(), ticks);
    Recorder eventTime(event.time());
    Recorder reminderTime(reminder.time());
    EXPECT_EQ(main_->pendingCount(), 1u) << "one timer for both items";
    at(berlin(10, 8, 59, 41));
    EXPECT_EQ(reminderTime.last(), "in 19s") << "the text changes at the whole second";
    at(berlin(10, 9, 0, 0));
    EXPECT_EQ(reminderTime.last(), "0s ago");
    EXPECT_EQ(eventTime.last(), "in 1h");
    EXPECT_EQ(main_->pendingCount(), 1u);
}

TEST_F(NextEventViewModelTest, InProgressChangesAtTheStartAndTheEndNotAtEveryTick) {
    service_->items = {item("standup", berlin(10, 10, 0, 0), berlin(10, 10, 0, 5))};
    at(berlin(10, 10, 0, 0) - std::chrono::seconds(3));
    Recorder inProgress(model().isInProgress());
    at(berlin(10, 10, 0, 8));
    EXPECT_EQ(inProgress.values, (std::vector<bool>{false, true, false}));
}

TEST_F(NextEventViewModelTest, EachInstanceTakesOnlyItsKind) {
    service_->items = {reminderDue("rent", berlin(10, 9, 0)),
                       item("birthday", berlin(10, 9, 0), berlin(10, 10, 0), EventType::birthday())};
    Recorder hasEvent(model(NextEventType::event).hasEvent());
    at(berlin(10, 9, 0));
    EXPECT_FALSE(hasEvent.last()) << "neither the reminder nor the birthday is an event";
}

TEST_F(NextEventViewModelTest, TheStoresFirstQualifyingItemWinsEvenWhenALaterOneStartsEarlier) {
    service_->items = {
        item("late", berlin(10, 5, 0), berlin(10, 6, 0), EventType::event(EventStatus::accepted), "Late"),
        item("early", berlin(10, 4, 0), berlin(10, 6, 0), EventType::event(EventStatus::accepted), "Early")};
    Recorder title(model().title());
    screens_->screens.onNext(Screen{});
    at(berlin(10, 3, 1));
    EXPECT_EQ(title.last(), "Late");
}

TEST_F(NextEventViewModelTest, AllDayPendingDeclinedAndBirthdaysNeverShowAndMaybeIsBordered) {
    auto allDay = item("allday", berlin(10, 4, 0), berlin(10, 5, 0));
    allDay.isAllDay = true;
    service_->items = {
        allDay, item("pending", berlin(10, 4, 0), berlin(10, 5, 0), EventType::event(EventStatus::pending)),
        item("declined", berlin(10, 4, 0), berlin(10, 5, 0), EventType::event(EventStatus::declined)),
        item("birthday", berlin(10, 4, 0), berlin(10, 5, 0), EventType::birthday()),
        item("maybe", berlin(10, 4, 0), berlin(10, 5, 0), EventType::event(EventStatus::maybe), "Maybe", red)};
    Recorder style(model().barStyle());
    Recorder color(model().barColor());
    at(berlin(10, 3, 1));
    ASSERT_TRUE(model().event());
    EXPECT_EQ(model().event()->id, Text("maybe"));
    EXPECT_EQ(style.last(), EventBarStyle::bordered);
    EXPECT_EQ(color.last(), red);
}

TEST_F(NextEventViewModelTest, SkipHidesOnlyThatOccurrence) {
    service_->items = {item("weekly", berlin(10, 4, 0), berlin(10, 5, 0)),
                       item("weekly", berlin(11, 4, 0), berlin(11, 5, 0))};
    settings_.checkRange.onNext(48);
    Recorder hasEvent(model().hasEvent());
    at(berlin(10, 3, 1));
    ASSERT_EQ(model().event()->start, berlin(10, 4, 0));
    skipShownItem();
    ASSERT_TRUE(model().event()) << "the next occurrence is chosen in the same pass";
    EXPECT_EQ(model().event()->start, berlin(11, 4, 0));
    EXPECT_EQ(model().skippedEvents(), (std::vector<Skipped>{{"weekly", berlin(10, 4, 0)}}));
}

TEST_F(NextEventViewModelTest, TheEleventhSkipLetsTheFirstSkippedOccurrenceShowAgain) {
    std::vector<EventModel> items;
    for (int hour = 4; hour < 16; ++hour)
        items.push_back(item("daily", berlin(10, hour, 0), berlin(10, 23, 0)));
    service_->items = items;
    settings_.checkRange.onNext(24);
    model();
    at(berlin(10, 3, 1));
    for (int i = 0; i < 10; ++i)
        skipShownItem();
    EXPECT_EQ(model().event()->start, berlin(10, 14, 0));
    skipShownItem();
    EXPECT_EQ(model().skippedEvents().size(), 10u);
    EXPECT_EQ(model().skippedEvents().front().start, berlin(10, 5, 0));
    EXPECT_EQ(model().event()->start, berlin(10, 4, 0)) << "the oldest skip fell off the list";
}

TEST_F(NextEventViewModelTest, AFailedMenuActionEndsOnlyTheSkipBinding) {
    service_->items = {item("a", berlin(10, 4, 0), berlin(10, 5, 0)), item("b", berlin(10, 6, 0), berlin(10, 7, 0))};
    model();
    at(berlin(10, 3, 1));
    menus_.back()->skips.onError(std::make_exception_ptr(std::runtime_error("answer refused")));
    EXPECT_TRUE(model().skippedEvents().empty());
    at(berlin(10, 5, 0));
    EXPECT_EQ(model().event()->id, Text("b"));
    skipShownItem();
    EXPECT_EQ(model().skippedEvents().size(), 1u) << "the next item's menu binds afresh";
}

TEST_F(NextEventViewModelTest, TitleWaitsForTheScreenAndShortensOnANotch) {
    service_->items = {item("long", berlin(10, 4, 0), berlin(10, 5, 0), EventType::event(EventStatus::accepted),
                            "Quarterly planning meet")}; // 23 characters
    Recorder title(model().title());
    Recorder hasEvent(model().hasEvent());
    Recorder time(model().time());
    at(berlin(10, 3, 1));
    EXPECT_TRUE(title.values.empty()) << "no screen yet";
    EXPECT_TRUE(hasEvent.last());
    EXPECT_FALSE(time.values.empty());
    screens_->screens.onNext(Screen{{}, false});
    EXPECT_EQ(title.last(), "Quarterly planning...");
    settings_.detectNotch.onNext(true);
    EXPECT_EQ(title.last(), "Quarterly planning...") << "no notch on this screen";
    screens_->screens.onNext(Screen{{}, true});
    EXPECT_EQ(title.last(), "Quarterly plann.");
}

TEST_F(NextEventViewModelTest, SwitchedOffItQueriesNothingAndSwitchedOnItQueriesAtOnce) {
    settings_.showNext.onNext(false);
    service_->items = {item("a", berlin(10, 4, 0), berlin(10, 5, 0))};
    Recorder hasEvent(model().hasEvent());
    at(berlin(10, 3, 5));
    EXPECT_FALSE(hasEvent.last());
    EXPECT_TRUE(service_->queries.empty());
    settings_.showNext.onNext(true);
    EXPECT_EQ(service_->queries.size(), 1u);
    main_->advanceBy(rx::Duration::zero());
    EXPECT_TRUE(hasEvent.last());
}

TEST_F(NextEventViewModelTest, TheWindowIsTheFortyEightHoursFromTodayAndNoTickQueries) {
    model();
    at(berlin(10, 4, 0));
    ASSERT_EQ(service_->queries.size(), 1u);
    EXPECT_EQ(service_->queries[0].from, berlin(10, 0, 0));
    EXPECT_EQ(service_->queries[0].to, berlin(12, 0, 0));
    EXPECT_EQ(service_->queries[0].calendars, std::vector<Text>{"work"});
}

TEST_F(NextEventViewModelTest, TheDayChangeMovesTheWindowWithoutAStoreChange) {
    // Two days without a store change: the items of the third day are found all the same.
    service_->items = {item("thursday", berlin(12, 4, 0), berlin(12, 5, 0))};
    Recorder hasEvent(model().hasEvent());
    at(berlin(11, 0, 0));
    dayChanged_.onNext(rx::unit);
    at(berlin(12, 0, 0));
    dayChanged_.onNext(rx::unit);
    ASSERT_EQ(service_->queries.size(), 3u);
    EXPECT_EQ(service_->queries.back().from, berlin(12, 0, 0));
    at(berlin(12, 3, 0));
    EXPECT_TRUE(hasEvent.last());
}

TEST_F(NextEventViewModelTest, PositionKeysNameTheItem) {
    EXPECT_EQ(model(NextEventType::event).statusItemPositionKey(), "NSStatusItem Preferred Position event_status_item");
}

TEST_F(NextEventViewModelTest, RestoreWritesZeroWhenNothingWasSaved) {
    const std::string key = "NSStatusItem Preferred Position reminder_status_item";
    store_->set(key, 412);
    model(NextEventType::reminder).restorePosition();
    EXPECT_EQ(store_->integer(key), 0) << "nothing saved: 0 is written before the item shows";
    store_->set(key, 412);
    model(NextEventType::reminder).savePosition();
    EXPECT_EQ(store_->integer("saved " + key), 412);
    store_->set(key, 30);
    model(NextEventType::reminder).restorePosition();
    EXPECT_EQ(store_->integer(key), 412);
}

TEST_F(NextEventViewModelTest, SaveWithoutAPositionSavesZero) {
    model().savePosition();
    EXPECT_EQ(store_->value("saved NSStatusItem Preferred Position event_status_item"), SettingValue(0));
}

} // namespace
} // namespace vantor::testing
