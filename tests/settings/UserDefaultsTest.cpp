#include "core/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include "platform/rx/DisposeBag.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

using Days = std::vector<int>;
using Ids = std::optional<std::vector<Text>>;

class UserDefaultsTest : public ::testing::Test {
protected:
    std::shared_ptr<SettingsStore> openStore() {
        auto opened = std::make_shared<SettingsStore>(folder.path() / "settings.json");
        UserDefaults(opened).registerDefaults();
        return opened;
    }

    test::TemporaryFolder folder;
    std::shared_ptr<SettingsStore> store = openStore();
    UserDefaults defaults{store};
};

TEST_F(UserDefaultsTest, AFreshInstallReadsTheRegisteredDefaults) {
    EXPECT_EQ(defaults.enabledCalendars.get(), std::nullopt);
    EXPECT_EQ(defaults.nextEventCalendars.get(), std::nullopt);
    EXPECT_TRUE(defaults.statusItemIconEnabled.get());
    EXPECT_TRUE(defaults.statusItemDateEnabled.get());
    EXPECT_EQ(defaults.statusItemIconStyle.get(), "calendar");
    EXPECT_FALSE(defaults.statusItemBackgroundEnabled.get());
    EXPECT_EQ(defaults.statusItemDateStyle.get(), 1u);
    EXPECT_EQ(defaults.statusItemDateFormat.get(), "E d MMM yyyy");
    EXPECT_FALSE(defaults.showEventStatusItem.get());
    EXPECT_EQ(defaults.eventStatusItemCheckRange.get(), 6);
    EXPECT_EQ(defaults.eventStatusItemLength.get(), 18);
    EXPECT_FALSE(defaults.eventStatusItemDetectNotch.get());
    EXPECT_FALSE(defaults.showWeekNumbers.get());
    EXPECT_FALSE(defaults.preserveSelectedDate.get());
    EXPECT_FALSE(defaults.showDeclinedEvents.get());
    EXPECT_TRUE(defaults.showPastEvents.get());
    EXPECT_EQ(defaults.transparencyLevel.get(), 2);
    EXPECT_EQ(defaults.calendarScaling.get(), 1.0);
    EXPECT_EQ(defaults.highlightedWeekdays.get(), (Days{0, 6}));
    EXPECT_FALSE(std::filesystem::exists(store->path()));
}

TEST_F(UserDefaultsTest, EverySettingSurvivesARestart) {
    defaults.enabledCalendars.set(std::vector<Text>{"home/work", "home/family"});
    defaults.nextEventCalendars.set(std::vector<Text>{});
    defaults.statusItemIconEnabled.set(false);
    defaults.statusItemDateEnabled.set(false);
    defaults.statusItemIconStyle.set("dayOfWeek");
    defaults.statusItemBackgroundEnabled.set(true);
    defaults.statusItemDateStyle.set(4);
    defaults.statusItemDateFormat.set("HH:mm");
    defaults.showEventStatusItem.set(true);
    defaults.eventStatusItemCheckRange.set(24);
    defaults.eventStatusItemLength.set(30);
    defaults.eventStatusItemDetectNotch.set(true);
    defaults.showWeekNumbers.set(true);
    defaults.preserveSelectedDate.set(true);
    defaults.showDeclinedEvents.set(true);
    defaults.showPastEvents.set(false);
    defaults.transparencyLevel.set(5);
    defaults.calendarScaling.set(1.15);
    defaults.highlightedWeekdays.set({3, 1});

    const auto reopened = openStore();
    const UserDefaults again(reopened);
    EXPECT_EQ(again.enabledCalendars.get(), (Ids{{"home/work", "home/family"}}));
    EXPECT_EQ(again.nextEventCalendars.get(), Ids{std::vector<Text>{}});
    EXPECT_FALSE(again.statusItemIconEnabled.get());
    EXPECT_FALSE(again.statusItemDateEnabled.get());
    EXPECT_EQ(again.statusItemIconStyle.get(), "dayOfWeek");
    EXPECT_TRUE(again.statusItemBackgroundEnabled.get());
    EXPECT_EQ(again.statusItemDateStyle.get(), 4u);
    EXPECT_EQ(again.statusItemDateFormat.get(), "HH:mm");
    EXPECT_TRUE(again.showEventStatusItem.get());
    EXPECT_EQ(again.eventStatusItemCheckRange.get(), 24);
    EXPECT_EQ(again.eventStatusItemLength.get(), 30);
    EXPECT_TRUE(again.eventStatusItemDetectNotch.get());
    EXPECT_TRUE(again.showWeekNumbers.get());
    EXPECT_TRUE(again.preserveSelectedDate.get());
    EXPECT_TRUE(again.showDeclinedEvents.get());
    EXPECT_FALSE(again.showPastEvents.get());
    EXPECT_EQ(again.transparencyLevel.get(), 5);
    EXPECT_DOUBLE_EQ(again.calendarScaling.get(), 1.15);
    EXPECT_EQ(again.highlightedWeekdays.get(), (Days{3, 1}));
}

TEST_F(UserDefaultsTest, CalendarIdentifiersKeepTheirBytesThroughARestart) {
    const std::vector<std::string> bytes = {"latin1/Caf\xe9", "Cafe\xcc\x81", "odd%name", "plain"};
    defaults.enabledCalendars.set(std::vector<Text>(bytes.begin(), bytes.end()));
    store.reset();
    store = openStore();
    const auto read = UserDefaults(store).enabledCalendars.get();
    ASSERT_TRUE(read.has_value());
    std::vector<std::string> readBytes;
    for (const Text& id : *read)
        readBytes.emplace_back(id.str());
    EXPECT_EQ(readBytes, bytes);
}

TEST_F(UserDefaultsTest, WritingAbsentCalendarsRemovesTheKey) {
    defaults.enabledCalendars.set(std::vector<Text>{"a"});
    defaults.enabledCalendars.set(std::nullopt);
    EXPECT_EQ(defaults.enabledCalendars.get(), std::nullopt);
    EXPECT_EQ(store->value(defaults.enabledCalendars.key()), std::nullopt);
}

TEST_F(UserDefaultsTest, RemovingAStoredValueFallsBackToTheDefault) {
    defaults.transparencyLevel.set(4);
    store->remove(defaults.transparencyLevel.key());
    EXPECT_EQ(defaults.transparencyLevel.get(), 2);
}

TEST_F(UserDefaultsTest, StoredValuesOutsideTheKnownRangesReadSafely) {
    store->set(defaults.statusItemIconStyle.key(), "sparkles");
    store->set(defaults.statusItemDateStyle.key(), -1);
    store->set(defaults.eventStatusItemCheckRange.key(), std::int64_t{1} << 40);
    store->set(defaults.highlightedWeekdays.key(), SettingValue::List{7, 3, -1, "1", 2.5, 3});
    store->set(defaults.enabledCalendars.key(), SettingValue::List{"a", 1});
    EXPECT_EQ(defaults.statusItemIconStyle.get(), "sparkles");
    EXPECT_EQ(defaults.statusItemDateStyle.get(), 0u);
    EXPECT_EQ(defaults.eventStatusItemCheckRange.get(), std::numeric_limits<int>::max());
    EXPECT_EQ(defaults.highlightedWeekdays.get(), (Days{3, 3}));
    EXPECT_EQ(defaults.enabledCalendars.get(), std::nullopt);

    store->set(defaults.statusItemDateStyle.key(), 9);
    store->set(defaults.highlightedWeekdays.key(), "0,6");
    EXPECT_EQ(defaults.statusItemDateStyle.get(), 9u);
    EXPECT_EQ(defaults.highlightedWeekdays.get(), Days{});
}

TEST_F(UserDefaultsTest, AnObservationSeesEveryWriteOfItsPropertyEvenEqualOnes) {
    std::vector<bool> seen;
    rx::DisposeBag bag;
    defaults.showWeekNumbers.observe().subscribe([&](const bool& b) { seen.push_back(b); }).disposedBy(bag);
    defaults.showWeekNumbers.set(true);
    defaults.showWeekNumbers.set(true);
    defaults.showDeclinedEvents.set(true);
    store->remove(defaults.showWeekNumbers.key());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
}

TEST_F(UserDefaultsTest, EachSubscriberHasItsOwnObservationUntilDisposed) {
    std::vector<Days> first;
    std::vector<Days> second;
    const auto a = defaults.highlightedWeekdays.observe().subscribe([&](const Days& d) { first.push_back(d); });
    defaults.highlightedWeekdays.set({1});
    const auto b = defaults.highlightedWeekdays.observe().subscribe([&](const Days& d) { second.push_back(d); });
    a.dispose();
    defaults.highlightedWeekdays.set({2});
    b.dispose();
    defaults.highlightedWeekdays.set({3});
    EXPECT_EQ(first, (std::vector<Days>{{0, 6}, {1}}));
    EXPECT_EQ(second, (std::vector<Days>{{1}, {2}}));
}

} // namespace
} // namespace vantor
