#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "events/model/actions/MakeContextMenuViewModel.h"
#include "platform/rx/operators/Creation.h"
#include "tests/actions/ActionFakes.h"

namespace vantor::testing {
namespace {

const Color calendarColor = Color::rgba(0.2, 0.4, 0.6);

EventModel itemOf(EventType type) {
    EventModel item;
    item.id = "work/item.ics";
    item.title = "Item";
    item.type = type;
    item.calendar.color = calendarColor;
    return item;
}

// The menu's entries as titles, "-" for a separator; "no menu" when there is none.
template <class Action>
std::vector<std::string> titlesOf(const ContextMenuViewModel<Action>& model) {
    std::vector<std::string> titles;
    for (const auto& item : model.items()) {
        titles.push_back(item.isSeparator() ? "-" : item.actionValue()->title());
    }
    return titles;
}

std::optional<AnyContextMenuViewModel> menuOf(EventType type, ContextMenuSource source) {
    return makeContextMenuViewModel(itemOf(type),
                                    std::make_shared<FixedDateProvider>(
                                        Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"}), TimePoint{}),
                                    std::make_shared<UnusedCalendarService>(), std::make_shared<RecordingWorkspace>(),
                                    source);
}

std::vector<std::string> entriesOf(EventType type, ContextMenuSource source) {
    const auto menu = menuOf(type, source);
    if (!menu) {
        return {"no menu"};
    }
    return std::visit([](const auto& model) { return titlesOf(*model); }, *menu);
}

struct EntriesCase {
    std::string name;
    EventType type;
    ContextMenuSource source;
    std::vector<std::string> entries;
};

const std::vector<std::string> reminding = {"Remind in 5 minutes", "Remind in 15 minutes", "Remind in 30 minutes",
                                            "Remind in 1 hour", "Remind tomorrow"};

std::vector<std::string> concat(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const auto accepted = EventType::event(EventStatus::accepted);
const auto maybe = EventType::event(EventStatus::maybe);
const auto pending = EventType::event(EventStatus::pending);
const auto declined = EventType::event(EventStatus::declined);
const auto unknown = EventType::event(EventStatus::unknown);
const auto birthday = EventType::birthday();
const auto reminder = EventType::reminder();
using enum ContextMenuSource;

class ContextMenuEntries : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(ContextMenuEntries, AreTheItemKindsAndSourcesOwn) {
    EXPECT_EQ(entriesOf(GetParam().type, GetParam().source), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindAndSource, ContextMenuEntries,
    ::testing::Values(
        EntriesCase{"AcceptedInList", accepted, list, {"Open", "-", "Maybe", "Decline"}},
        EntriesCase{"AcceptedInDetails", accepted, details, {"Maybe", "Decline"}},
        EntriesCase{"AcceptedInMenuBar", accepted, menubar, {"Open", "-", "Skip", "-", "Maybe", "Decline"}},
        EntriesCase{"MaybeInList", maybe, list, {"Open", "-", "Accept", "Decline"}},
        EntriesCase{"MaybeInDetails", maybe, details, {"Accept", "Decline"}},
        EntriesCase{"MaybeInMenuBar", maybe, menubar, {"Open", "-", "Skip", "-", "Accept", "Decline"}},
        EntriesCase{"PendingInList", pending, list, {"Open", "-", "Accept", "Maybe", "Decline"}},
        EntriesCase{"PendingInDetails", pending, details, {"Accept", "Maybe", "Decline"}},
        EntriesCase{"PendingInMenuBar", pending, menubar, {"Open", "-", "Skip", "-", "Accept", "Maybe", "Decline"}},
        EntriesCase{"DeclinedInList", declined, list, {"Open", "-", "Accept", "Maybe"}},
        EntriesCase{"DeclinedInDetails", declined, details, {"Accept", "Maybe"}},
        EntriesCase{"DeclinedInMenuBar", declined, menubar, {"Open", "-", "Skip", "-", "Accept", "Maybe"}},
        EntriesCase{"UnknownInList", unknown, list, {"Open"}},
        EntriesCase{"UnknownInDetails", unknown, details, {"no menu"}},
        EntriesCase{"UnknownInMenuBar", unknown, menubar, {"Open", "-", "Skip"}},
        EntriesCase{"BirthdayInList", birthday, list, {"Open"}},
        EntriesCase{"BirthdayInDetails", birthday, details, {"no menu"}},
        EntriesCase{"BirthdayInMenuBar", birthday, menubar, {"Open", "-", "Skip"}},
        EntriesCase{"ReminderInList", reminder, list, concat({"Open", "-", "Complete", "-"}, reminding)},
        EntriesCase{"ReminderInDetails", reminder, details, concat({"Complete", "-"}, reminding)},
        EntriesCase{"ReminderInMenuBar", reminder, menubar, concat({"Open", "-", "Complete", "-"}, reminding)}),
    [](const auto& row) { return row.param.name; });

TEST(ContextMenuEntriesTest, AnswersShowTheirSymbolsInTheAnswerColours) {
    const auto menu = menuOf(pending, details);
    ASSERT_TRUE(menu);
    const auto& items = std::get<0>(*menu)->items();
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].actionValue()->image(),
              (ContextMenuImage{ContextMenuSymbol::checkmarkCircle, ContextMenuSystemTint::green}));
    EXPECT_EQ(items[1].actionValue()->image(),
              (ContextMenuImage{ContextMenuSymbol::questionmarkCircle, ContextMenuSystemTint::orange}));
    EXPECT_EQ(items[2].actionValue()->image(),
              (ContextMenuImage{ContextMenuSymbol::xCircle, ContextMenuSystemTint::red}));
}

TEST(ContextMenuEntriesTest, CompleteCarriesTheCalendarColourTheItemHadWhenTheMenuWasBuilt) {
    const auto menu = menuOf(reminder, details);
    ASSERT_TRUE(menu);
    const auto& complete = std::get<1>(*menu)->items().front();
    EXPECT_EQ(complete.actionValue()->image(), (ContextMenuImage{ContextMenuSymbol::circleInsetFilled, calendarColor}));
    EXPECT_EQ(*complete.actionValue(), ReminderAction::complete(calendarColor));
    EXPECT_NE(*complete.actionValue(), ReminderAction::complete(Color::rgba(1, 0, 0)));
}

TEST(ContextMenuEntriesTest, RemindEntriesCarryOneFieldEach) {
    const auto menu = menuOf(reminder, details);
    ASSERT_TRUE(menu);
    std::vector<DateComponents> delays;
    for (const auto& item : std::get<1>(*menu)->items()) {
        if (!item.isSeparator() && item.actionValue()->kind() == ReminderAction::Kind::remind) {
            delays.push_back(item.actionValue()->delay());
        }
    }
    const auto only = [](std::optional<int> DateComponents::*field, int amount) {
        DateComponents delay;
        delay.*field = amount;
        return delay;
    };
    EXPECT_EQ(delays, (std::vector{only(&DateComponents::minute, 5), only(&DateComponents::minute, 15),
                                   only(&DateComponents::minute, 30), only(&DateComponents::hour, 1),
                                   only(&DateComponents::day, 1)}));
}

} // namespace
} // namespace vantor::testing
