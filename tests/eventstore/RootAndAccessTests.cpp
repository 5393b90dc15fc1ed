#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/eventstore/CalendarRoot.h"
#include "tests/eventstore/StoreFixture.h"
#include "tests/support/Unprivileged.h"

namespace vantor::store::testing {
namespace {

EnvironmentReader environmentOf(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(CalendarRootTest, TheRootComesFromTheEnvironmentInOrder) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases{
        {{{"VANTOR_CALENDAR_DIR", "/cal"}, {"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/cal"},
        {{{"VANTOR_CALENDAR_DIR", ""}, {"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/calendars"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/calendars"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calendarRoot(environmentOf(c.environment)), c.expected);
    }
}

TEST(EventStoreAccessTest, AccessIsGrantedForAReadableFolderAndElseDeniedWithTheReason) {
    TemporaryFolder folder;
    const auto answer = [](const std::filesystem::path& root) {
        EventStore::Options options;
        options.currentTimeZone = [] { return std::string("Europe/Berlin"); };
        options.warning = [](const std::string&) {};
        return EventStore(root, options).requestAccess(EntityType::event);
    };
    EXPECT_TRUE(answer(folder.path()).granted);
    const auto missing = answer(folder.path() / "missing");
    EXPECT_FALSE(missing.granted);
    EXPECT_EQ(missing.denial, AccessResult::Denial::missing);
    EXPECT_NE(missing.message.find("does not exist"), std::string::npos);
    std::ofstream(folder.path() / "file") << "x";
    EXPECT_EQ(answer(folder.path() / "file").denial, AccessResult::Denial::notAFolder);
}

TEST(EventStoreAccessTest, AFolderWithoutPermissionIsDeniedWithTheReason) {
    if (test::ranAsAnOrdinaryUser()) return;
    TemporaryFolder folder;
    EventStore::Options options;
    options.currentTimeZone = [] { return std::string("Europe/Berlin"); };
    options.warning = [](const std::string&) {};
    std::filesystem::create_directory(folder.path() / "locked");
    std::filesystem::permissions(folder.path() / "locked", std::filesystem::perms::none);
    const auto locked = EventStore(folder.path() / "locked", options).requestAccess(EntityType::event);
    std::filesystem::permissions(folder.path() / "locked", std::filesystem::perms::owner_all);
    EXPECT_FALSE(locked.granted);
    EXPECT_EQ(locked.denial, AccessResult::Denial::noPermission);
    EXPECT_FALSE(locked.message.empty());
}

TEST(EventStoreAccessTest, AStoreWithoutTheUsersZoneIsRefused) {
    TemporaryFolder folder;
    EXPECT_THROW(EventStore(folder.path(), EventStore::Options{}), std::invalid_argument);
}

TEST(EventStoreAccessTest, AMissingRootHasNoCalendars) {
    TemporaryFolder folder;
    EventStore::Options options;
    options.currentTimeZone = [] { return std::string("UTC"); };
    EventStore store(folder.path() / "missing", options);
    EXPECT_TRUE(store.calendars(EntityType::event).empty());
    EXPECT_TRUE(store.events(windowStart(), windowEnd()).empty());
}

TEST(EventStoreAccessTest, ARootDeletedWhileRunningIsToldOnceAsAtStart) {
    StoreFixture fixture;
    ASSERT_FALSE(fixture.store().events(windowStart(), windowEnd()).empty());
    const std::string line = "The calendar folder does not exist (" + fixture.root().string() + ")";
    const auto told = [&fixture, &line] {
        const auto warnings = fixture.warnings();
        return std::count(warnings.begin(), warnings.end(), line);
    };
    ASSERT_EQ(told(), 0);

    std::filesystem::remove_all(fixture.root());
    ASSERT_TRUE(fixture.scheduler().waitForPending());
    while (fixture.scheduler().hasPending()) {
        fixture.scheduler().advance(std::chrono::milliseconds(400));
    }
    EXPECT_TRUE(fixture.store().events(windowStart(), windowEnd()).empty());
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(fixture.store().requestAccess(EntityType::event).message, line);
}

} // namespace
} // namespace vantor::store::testing
