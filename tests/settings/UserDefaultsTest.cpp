#include "core/settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "platform/rx/DisposeBag.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

using Days = std::vector<int>;
using Ids = std::optional<std::vector<Text>>;

// Every setting reads its default.
void expectDefaults(const UserDefaults& defaults) {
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
    EXPECT_EQ(defaults.statusBar.get(), "auto");
    EXPECT_EQ(defaults.calendarAppCommand.get(), std::vector<std::string>{});
    EXPECT_EQ(defaults.remindersAppCommand.get(), std::vector<std::string>{});
}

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
    expectDefaults(defaults);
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
    EXPECT_EQ(defaults.statusItemDateStyle.get(), 1u);
    EXPECT_EQ(defaults.eventStatusItemCheckRange.get(), 6);
    EXPECT_EQ(defaults.highlightedWeekdays.get(), (Days{3, 3}));
    EXPECT_EQ(defaults.enabledCalendars.get(), std::nullopt);

    store->set(defaults.statusItemDateStyle.key(), 9);
    store->set(defaults.highlightedWeekdays.key(), "0,6");
    EXPECT_EQ(defaults.statusItemDateStyle.get(), 9u);
    EXPECT_EQ(defaults.highlightedWeekdays.get(), (Days{0, 6}));
}

// Each value a hand-edited file may hold that the settings window never writes: what is
// read instead, and a part of the one line that says so.
TEST_F(UserDefaultsTest, AValueTheSettingsWindowCannotWriteIsIgnoredWithOneLineSayingWhy) {
    const test::CapturedLog log;
    std::size_t before = 0;
    const auto lineAbout = [&](std::string_view key) {
        std::vector<std::string> found;
        const std::vector<std::string> lines = log.warnings();
        for (auto line = lines.begin() + static_cast<std::ptrdiff_t>(before); line != lines.end(); ++line)
            if (line->find("\"" + std::string(key) + "\"") != std::string::npos) found.push_back(*line);
        return found;
    };
    struct Case {
        const char* name;
        std::string_view key;
        SettingValue stored;
        std::function<bool()> readsAsExpected;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"a scaling beyond the slider", defaults.calendarScaling.key(), 7.5,
         [&] { return defaults.calendarScaling.get() == 1.0; }, "7.5 is ignored: it is outside 1.0-1.2; 1.0 applies"},
        {"a negative scaling", defaults.calendarScaling.key(), -1,
         [&] { return defaults.calendarScaling.get() == 1.0; }, "-1 is ignored: it is outside 1.0-1.2"},
        {"a scaling as text", defaults.calendarScaling.key(), "1.1",
         [&] { return defaults.calendarScaling.get() == 1.0; }, "\"1.1\" is ignored: it is no number"},
        {"a length of 1000", defaults.eventStatusItemLength.key(), 1000,
         [&] { return defaults.eventStatusItemLength.get() == 18; },
         "1000 is ignored: it is outside 10-30; 18 applies"},
        {"a range of 0 hours", defaults.eventStatusItemCheckRange.key(), 0,
         [&] { return defaults.eventStatusItemCheckRange.get() == 6; }, "it is outside 1-24"},
        {"a transparency that is no number", defaults.transparencyLevel.key(), "abc",
         [&] { return defaults.transparencyLevel.get() == 2; }, "\"abc\" is ignored: it is no number; 2 applies"},
        {"a transparency between two steps", defaults.transparencyLevel.key(), 2.5,
         [&] { return defaults.transparencyLevel.get() == 2; }, "2.5 is ignored: it is no whole number"},
        {"a transparency of 6", defaults.transparencyLevel.key(), 6,
         [&] { return defaults.transparencyLevel.get() == 2; }, "it is outside 0-5"},
        {"weekdays with some that are none", defaults.highlightedWeekdays.key(), SettingValue::List{1, "x", 99, -3},
         [&] { return defaults.highlightedWeekdays.get() == Days{1}; },
         "\"x\", 99, -3 are left out: a weekday is a whole number from 0 (Sunday) to 6 (Saturday)"},
        {"a switch written as text", defaults.showWeekNumbers.key(), "yes",
         [&] { return !defaults.showWeekNumbers.get(); }, "\"yes\" is ignored: it is neither true nor false; false"},
        {"a status bar that names none", defaults.statusBar.key(), "panel",
         [&] { return defaults.statusBar.get() == "auto"; }, R"(it is none of "auto", "tray" or "bar")"},
        {"an icon style that names none", defaults.statusItemIconStyle.key(), "sparkles",
         [&] { return defaults.statusItemIconStyle.get() == "sparkles"; }, R"(it shows as "calendar")"},
        {"a command written as one text", defaults.calendarAppCommand.key(), "gnome-calendar --date {date}",
         [&] { return defaults.calendarAppCommand.get().empty(); }, "is ignored: it is no list of texts"},
        {"calendars that are no list", defaults.enabledCalendars.key(), "work",
         [&] { return !defaults.enabledCalendars.get(); }, "every calendar is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        before = log.warnings().size();
        store->set(c.key, c.stored);
        EXPECT_TRUE(c.readsAsExpected());
        EXPECT_TRUE(c.readsAsExpected()); // read again: no second line
        const auto lines = lineAbout(c.key);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines.front().find(c.why), std::string::npos) << lines.front();
        EXPECT_NE(lines.front().find(store->path().string()), std::string::npos) << lines.front();
        store->remove(c.key);
    }
}

TEST_F(UserDefaultsTest, ARefusedValueIsSaidOnceForAllReadersAndAgainWhenItComesBack) {
    const test::CapturedLog log;
    rx::DisposeBag bag;
    std::vector<double> seen;
    defaults.calendarScaling.observe().subscribe([&](const double& d) { seen.push_back(d); }).disposedBy(bag);
    defaults.calendarScaling.observe().subscribe([](const double&) {}).disposedBy(bag);
    store->set(defaults.calendarScaling.key(), 7.5);
    UserDefaults(store).calendarScaling.get();
    EXPECT_EQ(log.warnings().size(), 1U);
    store->set(defaults.calendarScaling.key(), 1.1);
    store->set(defaults.calendarScaling.key(), 7.5);
    EXPECT_EQ(log.warnings().size(), 2U);
    EXPECT_EQ(seen, (std::vector<double>{1.0, 1.0, 1.1, 1.0}));
}

TEST_F(UserDefaultsTest, EveryDefaultIsAValueItsSettingTakes) {
    const test::CapturedLog log;
    // Stored as the user's own values, the defaults read back as they are, without a word.
    for (const auto& [key, value] : defaults.defaults())
        store->set(key, value);
    expectDefaults(defaults);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{});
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
