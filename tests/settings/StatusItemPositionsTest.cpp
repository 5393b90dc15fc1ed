#include "core/settings/StatusItemPositions.h"

#include <gtest/gtest.h>

#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

class StatusItemPositionsTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>(folder.path() / "settings.json");
    StatusItemPositions positions{store};
};

TEST_F(StatusItemPositionsTest, ThePlaceIsReadUnderTheItemsKey) {
    store->set("NSStatusItem Preferred Position event_status_item", 412);
    EXPECT_EQ(positions.position("event_status_item"), 412);
    EXPECT_EQ(positions.position("reminder_status_item"), 0) << "an item without a place";
}

TEST_F(StatusItemPositionsTest, ASavedPlaceComesBackAfterTheBarMovedTheItem) {
    store->set(StatusItemPositions::key("event_status_item"), 7);
    positions.save("event_status_item");
    store->set(StatusItemPositions::key("event_status_item"), 0);
    positions.restore("event_status_item");
    EXPECT_EQ(positions.position("event_status_item"), 7);
}

// The first show of an item finds 0 under its key, the place a tray gives a new item.
TEST_F(StatusItemPositionsTest, RestoringWithoutASavedPlaceWritesZero) {
    store->set(StatusItemPositions::key("reminder_status_item"), 30);
    positions.restore("reminder_status_item");
    EXPECT_EQ(positions.position("reminder_status_item"), 0);
    EXPECT_FALSE(store->value("saved " + StatusItemPositions::key("reminder_status_item")));

    positions.restore("event_status_item");
    EXPECT_TRUE(store->value(StatusItemPositions::key("event_status_item"))) << "written where nothing was";
    EXPECT_EQ(positions.position("event_status_item"), 0);
}

} // namespace
} // namespace vantor
