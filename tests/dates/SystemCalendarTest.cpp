#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/dates/DateProvider.h"
#include "core/dates/SystemCalendar.h"

namespace vantor {
namespace {

using Variables = std::map<std::string, std::string>;

SystemEnvironment environmentOf(std::shared_ptr<Variables> variables,
                                std::filesystem::path localtime = "/nonexistent/localtime") {
    SystemEnvironment environment;
    environment.variable = [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables->find(name);
        return found == variables->end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    environment.localtime = std::move(localtime);
    environment.timezoneFile = "/nonexistent/timezone";
    return environment;
}

struct LocaleCase {
    Variables variables;
    std::string expected;
};

TEST(SystemLocale, TakesTheFirstSetVariableWithoutEncoding) {
    const std::vector<LocaleCase> cases{
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_TIME", "en_GB.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "de_DE"},
        {{{"LC_ALL", ""}, {"LC_TIME", "en_GB.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "en_GB"},
        {{{"LANG", "th_TH.UTF-8"}}, "th_TH"},
        {{{"LANG", "de_DE@euro"}}, "de_DE"},
        {{{"LANG", "C.UTF-8"}}, "en_US_POSIX"},
        {{{"LC_ALL", "POSIX"}}, "en_US_POSIX"},
        {{}, "en_US_POSIX"},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(systemLocale(environmentOf(std::make_shared<Variables>(c.variables))), c.expected) << c.expected;
    }
}

class SystemTimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantor-zone-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path linkTo(const std::string& target) {
        const auto link = directory_ / "localtime";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        return link;
    }

    std::filesystem::path directory_;
};

TEST_F(SystemTimeZone, ReadsTzThenTheLocaltimeLink) {
    const auto link = linkTo("/usr/share/zoneinfo/Asia/Tokyo");
    const std::vector<std::pair<Variables, std::string>> cases{
        {{{"TZ", "Europe/Berlin"}}, "Europe/Berlin"},
        {{{"TZ", ":America/New_York"}}, "America/New_York"},
        {{{"TZ", "/usr/share/zoneinfo/posix/Europe/Paris"}}, "Europe/Paris"},
        {{{"TZ", "Not/AZone"}}, "Asia/Tokyo"},
        {{}, "Asia/Tokyo"},
    };
    for (const auto& [variables, expected] : cases) {
        EXPECT_EQ(systemTimeZone(environmentOf(std::make_shared<Variables>(variables), link)).identifier, expected);
    }
    EXPECT_EQ(systemTimeZone(environmentOf(std::make_shared<Variables>())).identifier, "UTC");
}

TEST_F(SystemTimeZone, CurrentCalendarFollowsChangesOfZoneAndLocale) {
    auto variables = std::make_shared<Variables>(Variables{{"LANG", "en_US.UTF-8"}});
    const CurrentCalendar current(environmentOf(variables, linkTo("/usr/share/zoneinfo/Europe/Berlin")));
    const DateProvider provider(std::make_shared<CurrentCalendar>(environmentOf(variables, directory_ / "localtime")),
                                [] { return TimePoint(std::chrono::milliseconds(42)); });
    EXPECT_EQ(current.calendar().timeZone().identifier, "Europe/Berlin");
    EXPECT_EQ(current.calendar().firstWeekday(), 1);

    linkTo("/usr/share/zoneinfo/America/New_York");
    EXPECT_EQ(current.calendar().timeZone().identifier, "America/New_York");
    EXPECT_EQ(provider.calendar().timeZone().identifier, "America/New_York");

    (*variables)["LC_TIME"] = "de_DE.UTF-8";
    EXPECT_EQ(current.calendar().locale(), "de_DE");
    EXPECT_EQ(current.calendar().firstWeekday(), 2);
    (*variables)["TZ"] = "Asia/Kolkata";
    EXPECT_EQ(provider.calendar().timeZone().identifier, "Asia/Kolkata");
    EXPECT_EQ(provider.now(), TimePoint(std::chrono::milliseconds(42)));
}

TEST_F(SystemTimeZone, CurrentCalendarLooksAgainOncePerIntervalAndWhenAskedTo) {
    using namespace std::chrono_literals;
    auto variables = std::make_shared<Variables>(Variables{{"LANG", "en_US.UTF-8"}});
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    const CurrentCalendar current(environmentOf(variables, linkTo("/usr/share/zoneinfo/Europe/Berlin")),
                                  CalendarRechecks{.interval = 1s, .clock = [now] { return *now; }});
    EXPECT_EQ(current.calendar().timeZone().identifier, "Europe/Berlin");

    // Within the interval the last look stands; once it is over, the change is seen.
    linkTo("/usr/share/zoneinfo/America/New_York");
    *now += 999ms;
    EXPECT_EQ(current.calendar().timeZone().identifier, "Europe/Berlin");
    *now += 1ms;
    EXPECT_EQ(current.calendar().timeZone().identifier, "America/New_York");

    // Told of a change, the next read looks again at once; the one after is recent again.
    (*variables)["LC_TIME"] = "de_DE.UTF-8";
    current.recheck();
    EXPECT_EQ(current.calendar().locale(), "de_DE");
    (*variables)["TZ"] = "Asia/Kolkata";
    EXPECT_EQ(current.calendar().timeZone().identifier, "America/New_York");
    *now += 1s;
    EXPECT_EQ(current.calendar().timeZone().identifier, "Asia/Kolkata");
}

} // namespace
} // namespace vantor
