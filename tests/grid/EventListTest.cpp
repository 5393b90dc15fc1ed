#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/model/EventList.h"
#include "tests/grid/GridFixture.h"

namespace vantor::testing {
namespace {

std::vector<std::string> ids(const EventList& list) {
    std::vector<std::string> result;
    for (const EventModel& event : list) {
        result.emplace_back(event.id.str());
    }
    return result;
}

EventList threeItems() {
    return EventList({item("a", day(2026, 3, 1, 9), day(2026, 3, 1, 10)),
                      item("b", day(2026, 3, 2, 9), day(2026, 3, 2, 10)),
                      item("c", day(2026, 3, 3, 9), day(2026, 3, 3, 10))});
}

TEST(EventListTest, ASelectionSharesTheItemsInItsOwnOrderAndOutlivesItsSource) {
    EventList selection;
    const EventModel* b = nullptr;
    {
        const EventList all = threeItems();
        b = &all[1];
        selection = EventList::selection(all, {&all[2], &all[0]});
        EXPECT_EQ(ids(EventList::selection(all, all.addresses())), ids(all)) << "selecting everything is the list";
    }
    EXPECT_EQ(ids(selection), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(selection.size(), 2U);
    EXPECT_NE(&selection[0], b);
    EXPECT_TRUE(EventList::selection(selection, {}).empty());
}

TEST(EventListTest, AListOfSharedItemsReadsThemWhereTheyLiveAndKeepsThemAlive) {
    auto shared = std::make_shared<const std::vector<EventModel>>(std::vector<EventModel>{
        item("a", day(2026, 3, 1, 9), day(2026, 3, 1, 10)), item("b", day(2026, 3, 2, 9), day(2026, 3, 2, 10))});
    const EventModel* first = &shared->front();
    const EventList list(shared);
    shared.reset();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(&list[0], first);
    EXPECT_EQ(ids(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(EventList(std::shared_ptr<const std::vector<EventModel>>()).empty());
}

TEST(EventListTest, ListsAreEqualByTheirItemsWhereverTheItemsLive) {
    const EventList all = threeItems();
    const EventList again = threeItems();
    EXPECT_EQ(all, again);
    EXPECT_EQ(EventList::selection(all, {&all[1]}), EventList::selection(again, {&again[1]}));
    EXPECT_NE(EventList::selection(all, {&all[1]}), EventList::selection(all, {&all[2]}));
    EXPECT_NE(EventList::selection(all, {&all[0], &all[1]}), EventList::selection(all, {&all[1], &all[0]}));
    EXPECT_EQ(EventList(), EventList::selection(all, {}));
}

TEST(EventListTest, IteratesAsARandomAccessRange) {
    const EventList all = threeItems();
    const std::vector<EventModel> copied(all.begin(), all.end());
    ASSERT_EQ(copied.size(), 3U);
    EXPECT_EQ(copied[2], all[2]);
    EXPECT_EQ(all.end() - all.begin(), 3);
    const auto found = std::find_if(all.begin(), all.end(), [](const EventModel& e) { return e.id == Text("b"); });
    EXPECT_EQ(found - all.begin(), 1);
    EXPECT_EQ(found->title, Text("b"));
    static_assert(std::random_access_iterator<EventList::const_iterator>);
}

} // namespace
} // namespace vantor::testing
