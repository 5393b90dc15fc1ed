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

TEST_F(StatusItemPositionsTest, RestoringWithoutASavedPlaceChangesNothing) {
    store->set(StatusItemPositions::key("reminder_status_item"), 30);
    positions.restore("reminder_status_item");
    EXPECT_EQ(positions.position("reminder_status_item"), 30);
    EXPECT_FALSE(store->value("saved " + StatusItemPositions::key("reminder_status_item")));
}

} // namespace
} // namespace vantor
