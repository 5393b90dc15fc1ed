#include "core/services/ScreenProvider.h"

#include <gtest/gtest.h>

#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "tests/support/TestApplication.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

class ScreenProviderTest : public ::testing::Test {
protected:
    ScreenProviderTest() {
        provider = std::make_unique<ScreenProvider>(
            changes.asObservable(),
            [this] {
                ++reads;
                return current;
            },
            scheduler);
    }

    // The screen becomes `screen` and a change is signalled `after` from now.
    void changeAt(rx::Duration after, std::optional<Screen> screen) {
        scheduler->scheduleAfter(after, [this, screen] {
            current = screen;
            changes.onNext(rx::unit);
        });
    }

    std::vector<Screen> subscribe() {
        auto seen = std::make_shared<std::vector<Screen>>();
        provider->screenObservable().subscribe([seen](const Screen& s) { seen->push_back(s); }).disposedBy(bag);
        sinks.push_back(seen);
        return *seen;
    }
    const std::vector<Screen>& seen(std::size_t subscriber = 0) const { return *sinks.at(subscriber); }

    std::shared_ptr<rx::VirtualTimeScheduler> scheduler = std::make_shared<rx::VirtualTimeScheduler>();
    rx::PublishSubject<rx::Unit> changes;
    std::optional<Screen> current = Screen{QRectF(0, 32, 1920, 1048), false};
    int reads = 0;
    std::unique_ptr<ScreenProvider> provider;
    std::vector<std::shared_ptr<std::vector<Screen>>> sinks;
    rx::DisposeBag bag;
};

const Screen laptop{QRectF(0, 27, 1440, 873), false};
const Screen external{QRectF(1440, 0, 2560, 1400), false};

TEST_F(ScreenProviderTest, TheFirstScreenComesAtSubscription) { EXPECT_EQ(subscribe(), std::vector<Screen>{*current}); }

TEST_F(ScreenProviderTest, ABurstWithinAMillisecondGivesOneScreen) {
    subscribe();
    changeAt(0ms, laptop);
    changeAt(400us, external);
    changeAt(900us, laptop);
    scheduler->advanceBy(1899us);
    EXPECT_EQ(seen().size(), 1U) << "still settling";
    scheduler->advanceBy(1us);
    EXPECT_EQ(seen(), (std::vector<Screen>{Screen{QRectF(0, 32, 1920, 1048), false}, laptop}));

    changeAt(5ms, external);
    scheduler->advanceBy(10ms);
    EXPECT_EQ(seen().back(), external);
    EXPECT_EQ(seen().size(), 3U);
}

TEST_F(ScreenProviderTest, ALateSubscriberGetsTheLatestScreenAtOnce) {
    subscribe();
    changeAt(0ms, external);
    scheduler->advanceBy(2ms);
    const int readsBefore = reads;
    EXPECT_EQ(subscribe(), std::vector<Screen>{external});
    EXPECT_EQ(reads, readsBefore) << "the replay reads no screen";
}

TEST_F(ScreenProviderTest, WithoutAMainScreenNothingComesUntilOneExists) {
    current = std::nullopt;
    EXPECT_TRUE(subscribe().empty());
    changeAt(0ms, std::nullopt);
    scheduler->advanceBy(2ms);
    EXPECT_TRUE(seen().empty());
    changeAt(0ms, laptop);
    scheduler->advanceBy(2ms);
    EXPECT_EQ(seen(), std::vector<Screen>{laptop});
}

} // namespace
} // namespace vantor
