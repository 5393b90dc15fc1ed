#include "platform/notifications/NotificationCenter.h"

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(NotificationCenterTest, DeliversOnlyTheNameAndSenderAsked) {
    const NotificationCenter center;
    const int store = 0;
    const int otherStore = 0;
    std::vector<std::string> anySender;
    std::vector<const void*> fromStore;
    auto a = center.notifications(notifications::calendarDayChanged).subscribe([&](const Notification& n) {
        anySender.emplace_back(n.name);
    });
    auto b = center.notifications(notifications::eventStoreChanged, &store).subscribe([&](const Notification& n) {
        fromStore.push_back(n.sender);
    });

    center.post({notifications::calendarDayChanged, &otherStore});
    center.post({notifications::eventStoreChanged, &otherStore});
    center.post({notifications::eventStoreChanged, &store});
    center.post({notifications::workspaceDidWake});

    EXPECT_EQ(anySender, std::vector<std::string>{"CalendarDayChanged"});
    EXPECT_EQ(fromStore, std::vector<const void*>{&store});
}

TEST(NotificationCenterTest, ObserversSeeOnlyWhatIsPostedAfterTheySubscribed) {
    const NotificationCenter center;
    center.post({notifications::currentLocaleDidChange});
    int seen = 0;
    auto s =
        center.notifications(notifications::currentLocaleDidChange).subscribe([&](const Notification&) { ++seen; });
    center.post({notifications::currentLocaleDidChange});
    s.dispose();
    center.post({notifications::currentLocaleDidChange});
    EXPECT_EQ(seen, 1);
}

TEST(NotificationCenterTest, ANameBuiltAtRunTimeOutlivesThePosterWhenAnotherThreadDelivers) {
    const NotificationCenter center;
    std::promise<void> delivering;
    std::promise<void> posted;
    auto postedFuture = posted.get_future().share();
    std::vector<std::string> seen;
    auto s = center.notifications("Dynamic-7").subscribe([&](const Notification& n) { seen.emplace_back(n.name); });
    auto slow = center.notifications(notifications::eventStoreChanged).subscribe([&](const Notification&) {
        delivering.set_value();
        postedFuture.wait();
    });
    std::thread store([&] { center.post({notifications::eventStoreChanged}); });
    delivering.get_future().wait();
    {
        const std::string name = "Dynamic-" + std::to_string(7); // gone before it is delivered
        center.post({name});
    }
    posted.set_value();
    store.join();
    EXPECT_EQ(seen, std::vector<std::string>{"Dynamic-7"});
}

TEST(NotificationCenterTest, ObserversAreCalledOneAtATimeWhoeverPosts) {
    const NotificationCenter center;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    int received = 0;
    auto s = center.notifications(notifications::workspaceDidWake).subscribe([&](const Notification&) {
        overlaps += inside.fetch_add(1) != 0 ? 1 : 0;
        ++received;
        inside.fetch_sub(1);
    });
    std::vector<std::thread> posters;
    for (int thread = 0; thread < 4; ++thread) {
        posters.emplace_back([&] {
            for (int post = 0; post < 500; ++post) {
                center.post({notifications::workspaceDidWake});
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    EXPECT_EQ(received, 2000);
    EXPECT_EQ(overlaps.load(), 0);
}

} // namespace
} // namespace vantor
