#include "platform/notifications/NotificationCenter.h"

#include <string>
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
    auto a = center.notifications(notifications::calendarDayChanged)
                 .subscribe([&](const Notification& n) { anySender.emplace_back(n.name); });
    auto b = center.notifications(notifications::eventStoreChanged, &store)
                 .subscribe([&](const Notification& n) { fromStore.push_back(n.sender); });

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
    auto s = center.notifications(notifications::currentLocaleDidChange).subscribe([&](const Notification&) { ++seen; });
    center.post({notifications::currentLocaleDidChange});
    s.dispose();
    center.post({notifications::currentLocaleDidChange});
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace vantor
