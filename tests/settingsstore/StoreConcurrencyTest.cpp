#include "platform/settingsstore/SettingsStore.h"

#include <atomic>
#include <thread>

#include "tests/settingsstore/StoreFixture.h"

namespace vantor {
namespace {

using StoreConcurrencyTest = testing::StoreFixture;

TEST_F(StoreConcurrencyTest, ReadsAndWritesFromSeveralThreadsLoseNothing) {
    constexpr int writers = 4;
    constexpr int writesEach = 25;
    const auto store = makeStore();
    store->registerDefaults({{"shared", -1}});

    std::atomic<int> delivered{0};
    const auto subscription = store->observe("shared", [&](const auto&) { ++delivered; });
    std::atomic<bool> done{false};
    std::atomic<int> badReads{0};

    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            const std::string key = "key" + std::to_string(w);
            for (int i = 1; i <= writesEach; ++i) {
                store->set(key, i);
                store->set("shared", w * 1000 + i);
            }
        });
    }
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&] {
            while (!done) {
                const auto shared = store->integer("shared");
                const bool known = shared == -1 || (shared % 1000 >= 1 && shared % 1000 <= writesEach);
                if (!known) ++badReads;
            }
        });
    }
    for (int w = 0; w < writers; ++w)
        threads[static_cast<std::size_t>(w)].join();
    done = true;
    for (std::size_t t = writers; t < threads.size(); ++t)
        threads[t].join();

    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(delivered, 1 + writers * writesEach);
    const auto reread = makeStore();
    for (int w = 0; w < writers; ++w)
        EXPECT_EQ(reread->integer("key" + std::to_string(w)), writesEach);
}

} // namespace
} // namespace vantor
