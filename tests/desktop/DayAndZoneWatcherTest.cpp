#include "platform/desktop/DayAndZoneWatcher.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

using namespace std::chrono;

TimePoint utc(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

struct MidnightCase {
    const char* name;
    const char* zone;
    TimePoint now;
    TimePoint expected;
};

TEST(NextMidnight, IsTheStartOfTheNextLocalDay) {
    const std::vector<MidnightCase> cases{
        {"ordinary day", "Europe/Berlin", utc(2024, 4, 8, 10), utc(2024, 4, 8, 22)},
        {"just before midnight", "Europe/Berlin", utc(2024, 4, 8, 21, 59), utc(2024, 4, 8, 22)},
        {"at midnight the next one", "Europe/Berlin", utc(2024, 4, 8, 22), utc(2024, 4, 9, 22)},
        {"23-hour day", "Europe/Berlin", utc(2024, 3, 31, 10), utc(2024, 3, 31, 22)},
        {"25-hour day", "Europe/Berlin", utc(2024, 10, 27, 10), utc(2024, 10, 27, 23)},
        {"day that starts at one", "America/Santiago", utc(2024, 9, 7, 12), utc(2024, 9, 8, 4)},
        {"far east", "Pacific/Kiritimati", utc(2024, 4, 8, 9), utc(2024, 4, 8, 10)},
    };
    for (const MidnightCase& c : cases) {
        const Calendar calendar = Calendar::make("gregorian", "en_US", TimeZone{c.zone});
        EXPECT_EQ(DayAndZoneWatcher::nextMidnight(calendar, c.now), c.expected) << c.name;
    }
}

// Zone files in a folder of the test's own, and the notifications the watcher posts.
class DayAndZoneWatcherTest : public ::testing::Test {
protected:
    DayAndZoneWatcherTest() {
        std::filesystem::create_directories(folder.path() / "etc");
        linkZone("Europe/Berlin");
        environment.variable = [](const std::string& name) -> std::optional<std::string> {
            if (name == "LANG") return "en_US.UTF-8";
            return std::nullopt;
        };
        environment.localtime = folder.path() / "etc" / "localtime";
        environment.timezoneFile = folder.path() / "etc" / "timezone";
        for (const auto name : {notifications::calendarDayChanged, notifications::currentLocaleDidChange}) {
            subscriptions.push_back(center.notifications(name).subscribe([this](const Notification& n) {
                const std::lock_guard lock(mutex);
                ++posted[std::string(n.name)];
                arrived.notify_all();
            }));
        }
    }
    ~DayAndZoneWatcherTest() override {
        for (auto& subscription : subscriptions)
            subscription.dispose();
    }

    // Points the zone link at the zone as timedatectl does: a new link renamed over the old.
    void linkZone(const std::string& zone) {
        const auto link = folder.path() / "etc" / "localtime";
        const auto fresh = folder.path() / "etc" / "localtime.new";
        std::filesystem::create_symlink("/usr/share/zoneinfo/" + zone, fresh);
        std::filesystem::rename(fresh, link);
    }

    bool waitFor(std::string_view name, int count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, seconds(20), [&] { return posted[std::string(name)] >= count; });
    }

    test::TemporaryFolder folder;
    SystemEnvironment environment;
    NotificationCenter center;
    std::vector<rx::Disposable> subscriptions;
    std::mutex mutex;
    std::condition_variable arrived;
    std::map<std::string, int> posted;
};

TEST_F(DayAndZoneWatcherTest, PostsTheDayChangeAtLocalMidnightAndArmsForTheNextOne) {
    // A clock at 23:59:59 in Berlin: the wall-clock timer is due in a second.
    (void)Calendar::forLocale("en_US", TimeZone{"Europe/Berlin"}); // loads the zone data first
    const TimePoint berlinMidnight = utc(2024, 4, 8, 22);
    const auto offset = (berlinMidnight - milliseconds(1000)) - DayAndZoneWatcher::now();
    const DayAndZoneWatcher watcher(center, environment, [offset] { return DayAndZoneWatcher::now() + offset; });
    EXPECT_EQ(watcher.armedFor(), berlinMidnight);

    ASSERT_TRUE(waitFor(notifications::calendarDayChanged, 1));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(posted[std::string(notifications::currentLocaleDidChange)], 0);
    EXPECT_EQ(watcher.armedFor(), berlinMidnight + hours(24));
}

TEST_F(DayAndZoneWatcherTest, AZoneChangePostsALocaleChangeAndMovesTheTimer) {
    const TimePoint now = utc(2024, 4, 8, 10); // 12:00 in Berlin, 19:00 in Tokyo
    const auto offset = now - DayAndZoneWatcher::now();
    const DayAndZoneWatcher watcher(center, environment, [offset] { return DayAndZoneWatcher::now() + offset; });
    EXPECT_EQ(watcher.armedFor(), utc(2024, 4, 8, 22));

    linkZone("Asia/Tokyo");
    ASSERT_TRUE(waitFor(notifications::currentLocaleDidChange, 1));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(watcher.armedFor(), utc(2024, 4, 8, 15)) << "midnight in Tokyo";
    EXPECT_EQ(posted[std::string(notifications::calendarDayChanged)], 0) << "still 8 April in Tokyo";
}

} // namespace
} // namespace vantor
