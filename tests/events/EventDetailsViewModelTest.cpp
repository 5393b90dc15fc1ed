#include <gtest/gtest.h>

#include "events/model/EventDetailsViewModel.h"
#include "platform/rx/operators/Creation.h"
#include "tests/events/EventsFixture.h"

namespace vantor::testing {
namespace {

EventDetailsViewModel details(VirtualDay& day, const EventModel& event) {
    return EventDetailsViewModel(event, day.dateProvider, day.calendarService, day.workspace, day.settings,
                                 day.isShowingDetails.asObserver(), rx::just(false));
}

struct DetailsDurationCase {
    const char* name;
    std::function<EventModel(const VirtualDay&)> event;
    std::string text;
};

class DetailsDuration : public ::testing::TestWithParam<DetailsDurationCase> {};

TEST_P(DetailsDuration, ShowsTheItemsRealDays) {
    VirtualDay day;
    EXPECT_EQ(details(day, GetParam().event(day)).duration, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetailsDuration,
    ::testing::Values(
        DetailsDurationCase{"OneDayAllDayIsItsOneDate",
                            [](const VirtualDay& d) { return allDay("A", d.march(2), d.march(3)); }, "Mar 2, 2026"},
        DetailsDurationCase{"TwoDayAllDayEndsOnItsLastDay",
                            [](const VirtualDay& d) { return allDay("A", d.march(2), d.march(4)); }, "Mar 2 - 3, 2026"},
        DetailsDurationCase{"ToMidnightIsOneDate",
                            [](const VirtualDay& d) { return timed("T", d.today(22), d.march(3)); },
                            "Mar 2, 2026, 10:00 PM - 12:00 AM"},
        DetailsDurationCase{"To2359IsOneDate",
                            [](const VirtualDay& d) { return timed("T", d.today(22), d.today(23, 59)); },
                            "Mar 2, 2026, 10:00 PM - 12:00 AM"},
        DetailsDurationCase{"PastMidnightHasBothDates",
                            [](const VirtualDay& d) { return timed("T", d.today(22), d.march(3, 1)); },
                            "Mar 2, 2026, 10:00 PM - Mar 3, 2026, 1:00 AM"},
        DetailsDurationCase{"ReminderIsOneTime", [](const VirtualDay& d) { return reminder(d, "R", d.today(9, 30)); },
                            "Mar 2, 2026, 9:30 AM"},
        DetailsDurationCase{"ParticipantsShowTheUsersZone",
                            [](const VirtualDay& d) {
                                auto e = timed("T", d.today(15), d.today(16));
                                e.timeZone = TimeZone{"America/New_York"};
                                e.participants.push_back({"Ann", EventStatus::accepted, false, false});
                                return e;
                            },
                            "Mar 2, 2026, 3:00 - 4:00 PM"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EventDetails, BirthdayHasNoUrlNoLinkAndNoStatus) {
    VirtualDay day;
    auto event = allDay("Ann", day.march(2), day.march(3));
    event.type = EventType::birthday();
    event.url = Url::parse("https://example.org/ann");
    const auto model = details(day, event);
    EXPECT_EQ(model.url, "");
    EXPECT_FALSE(model.link.has_value());
    EXPECT_EQ(model.status, EventStatus::unknown);
}

TEST(EventDetails, ParticipantsOrganizerMeAnswerName) {
    VirtualDay day;
    auto event = timed("T", day.today(9), day.today(10));
    event.participants = {{"zoe", EventStatus::pending, false, false}, {"Bea", EventStatus::accepted, false, false},
                          {"Al", EventStatus::pending, false, false},  {"Me", EventStatus::declined, false, true},
                          {"Org", EventStatus::unknown, true, false},  {"Cy", EventStatus::maybe, false, false},
                          {"Dee", EventStatus::declined, false, false}};
    std::vector<std::string> names;
    for (const auto& p : details(day, event).participants)
        names.emplace_back(p.name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"Org", "Me", "Bea", "Cy", "Dee", "Al", "zoe"}));
}

TEST(EventDetails, StatusIsTheAnswerOfAnEvent) {
    VirtualDay day;
    auto event = timed("T", day.today(9), day.today(10));
    event.type = EventType::event(EventStatus::maybe);
    EXPECT_EQ(details(day, event).status, EventStatus::maybe);
    event.type = EventType::reminder();
    EXPECT_EQ(details(day, event).status, EventStatus::unknown);
}

TEST(EventDetails, NotesLinksOpenOnlyWhenCalendarDataMayOpenThem) {
    struct Case {
        const char* name;
        const char* clicked;
        std::vector<std::string> opened;
    };
    for (const Case& c : {Case{"web page", "https://example.org/agenda", {"https://example.org/agenda"}},
                          Case{"local file", "file:///etc/passwd", {}}, Case{"no link at all", "", {}}}) {
        VirtualDay day;
        details(day, timed("T", day.today(9), day.today(10))).openNotesLink(c.clicked);
        EXPECT_EQ(day.workspace->opened, c.opened) << c.name;
    }
}

TEST(EventDetails, WithoutSettingsTheMaterialSendsNothing) {
    VirtualDay day;
    const EventDetailsViewModel model(timed("T", day.today(9), day.today(10)), day.dateProvider, day.calendarService,
                                      day.workspace, nullptr, day.isShowingDetails.asObserver(), rx::just(false));
    const Recorder<PopoverMaterial> material(model.popoverMaterial());
    EXPECT_TRUE(material.values.empty());
    model.setShowing(true);
    EXPECT_TRUE(day.isShowingDetails.value());
}

} // namespace
} // namespace vantor::testing
