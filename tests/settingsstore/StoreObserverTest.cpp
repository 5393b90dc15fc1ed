#include "platform/settingsstore/SettingsStore.h"

#include "tests/settingsstore/StoreFixture.h"

namespace vantor {
namespace {

class StoreObserverTest : public testing::StoreFixture {
protected:
    std::unique_ptr<SettingsStore> store = makeStore();
    std::vector<std::optional<SettingValue>> seen;
    StoreSubscription observeKey(const std::string& key) {
        return store->observe(key, [this](const auto& value) { seen.push_back(value); });
    }
};

TEST_F(StoreObserverTest, DeliversTheCurrentValueAtOnceThenOneValuePerWriteEvenWhenEqual) {
    store->registerDefaults({{"flag", true}});
    const auto subscription = observeKey("flag");
    store->set("flag", true);
    store->set("flag", true);
    store->set("other", false);
    store->set("flag", false);
    store->remove("flag");
    const std::vector<std::optional<SettingValue>> expected{true, true, true, false, true};
    EXPECT_EQ(seen, expected);
}

TEST_F(StoreObserverTest, AnAbsentKeyIsDeliveredAsNothing) {
    const auto subscription = observeKey("names");
    store->set("names", SettingValue::textList({"a"}));
    store->remove("names");
    const std::vector<std::optional<SettingValue>> expected{std::nullopt, SettingValue::textList({"a"}), std::nullopt};
    EXPECT_EQ(seen, expected);
}

TEST_F(StoreObserverTest, ACancelledObserverIsNotCalledAgain) {
    auto subscription = observeKey("count");
    store->set("count", 1);
    subscription.cancel();
    store->set("count", 2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(StoreObserverTest, AnObserverMayCancelItselfOrWriteFromInsideADelivery) {
    StoreSubscription self;
    int calls = 0;
    self = store->observe("count", [&](const auto& value) {
        ++calls;
        if (toInteger(value) == 1) self.cancel();
    });
    const auto echo = store->observe("count", [&](const auto& value) {
        if (toInteger(value) == 1) store->set("echo", 10);
    });
    store->set("count", 1);
    store->set("count", 2);
    EXPECT_EQ(calls, 2); // the current value 0, then 1
    EXPECT_EQ(store->integer("echo"), 10);
}

TEST_F(StoreObserverTest, ASubscriptionMayOutliveTheStore) {
    auto subscription = observeKey("count");
    store.reset();
    subscription.cancel();
    EXPECT_EQ(seen.size(), 1u);
}

} // namespace
} // namespace vantor
