#include <gtest/gtest.h>

#include "core/streams/SecondTicks.h"
#include "events/model/EventDetailsViewModel.h"
#include "events/model/EventViewModel.h"
#include "tests/events/EventsFixture.h"

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;
using Progress = std::optional<double>;

std::shared_ptr<EventViewModel> row(VirtualDay& day, const EventModel& event, bool showsToday = true) {
    return std::make_shared<EventViewModel>(event, day.dateProvider, day.calendarService, day.workspace, day.settings,
                                            day.isShowingDetails.asObserver(), showsToday, day.scheduler,
                                            wholeSecondTicks(day.scheduler));
}

struct DurationCase {
    const char* name;
    std::function<EventModel(const VirtualDay&)> event;
    std::string text;
};

class RowDurationText : public ::testing::TestWithParam<DurationCase> {};

TEST_P(RowDurationText, IsTheLocalesRendering) {
    VirtualDay day;
    EXPECT_EQ(row(day, GetParam().event(day))->duration, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowDurationText,
    ::testing::Values(
        DurationCase{"OneDayAllDayIsEmpty", [](const VirtualDay& d) { return allDay("A", d.march(2), d.march(3)); },
                     ""},
        DurationCase{"TimedRange", [](const VirtualDay& d) { return timed("T", d.today(9), d.today(10, 30)); },
                     "9:00 - 10:30 AM"},
        DurationCase{"EndingAtMidnightEndsAtZeroOnItsOwnDay",
                     [](const VirtualDay& d) { return timed("T", d.today(22), d.march(3)); }, "10:00 PM - 12:00 AM"},
        DurationCase{"EndingAt2359ShowsMidnight",
                     [](const VirtualDay& d) { return timed("T", d.today(9), d.today(23, 59)); }, "9:00 - 12:00 AM"},
        DurationCase{"ReminderIsOneTime", [](const VirtualDay& d) { return reminder(d, "R", d.today(10)); },
                     "10:00 AM"},
        DurationCase{"TwoDayAllDayNamesItsLastDay",
                     [](const VirtualDay& d) { return allDay("A", d.march(2), d.march(4)); }, "March 2 - 3"},
        DurationCase{"AllDayAcrossMonths",
                     [](const VirtualDay& d) { return allDay("A", d.at(2026, 2, 27), d.march(3)); }, "Feb 27 - Mar 2"},
        DurationCase{"SeveralDaysTimedHasTwoLines",
                     [](const VirtualDay& d) { return timed("T", d.march(1, 10), d.today(10)); },
                     "03/01/2026, 10:00\n03/02/2026, 10:00"},
        DurationCase{"OwnZoneWithoutParticipantsIsMarked",
                     [](const VirtualDay& d) {
                         auto e = timed("T", d.today(15), d.today(16));
                         e.timeZone = TimeZone{"America/New_York"};
                         return e;
                     },
                     "9:00 - 10:00 AM (EST)"},
        DurationCase{"OwnZoneWithParticipantsIsTheUsers",
                     [](const VirtualDay& d) {
                         auto e = timed("T", d.today(15), d.today(16));
                         e.timeZone = TimeZone{"America/New_York"};
                         e.participants.push_back({"Ann", EventStatus::accepted, true, false});
                         return e;
                     },
                     "3:00 - 4:00 PM"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct SubtitleCase {
    const char* name;
    std::optional<std::string> location;
    std::optional<std::string> url;
    std::optional<std::string> notes;
    std::string subtitle;
};

class RowSubtitle : public ::testing::TestWithParam<SubtitleCase> {};

TEST_P(RowSubtitle, TakesTheFirstCandidateThatGivesALine) {
    VirtualDay day;
    auto event = timed("T", day.today(9), day.today(10));
    if (GetParam().location) event.location = Text(*GetParam().location);
    if (GetParam().url) event.url = Url::parse(*GetParam().url);
    if (GetParam().notes) event.notes = Text(*GetParam().notes);
    EXPECT_EQ(row(day, event)->subtitle, GetParam().subtitle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowSubtitle,
    ::testing::Values(SubtitleCase{"Nothing", {}, {}, {}, ""},
                      SubtitleCase{"LocationFirst", "Room 4", "https://example.org/x", "notes", "Room 4"},
                      SubtitleCase{"SpacesOnlyLocationIsSkipped", "   ", "https://example.org/x", {}, "example.org/x"},
                      SubtitleCase{"BareSchemeLinkIsSkipped", {}, "https://", "first\nsecond", "first"},
                      SubtitleCase{
                          "NotesGiveTheirFirstLine", {}, {}, "  \n agenda: budget \r\n more", "agenda: budget"},
                      SubtitleCase{"HtmlNotesGiveTheirTextNotTheirMarkup",
                                   {},
                                   {},
                                   "<p>Hello there</p><img src=\"https://example.org/logo.png\"><p>More</p>",
                                   "Hello there"},
                      SubtitleCase{"HtmlNotesDecodeTheirEntitiesAndSkipHiddenParts",
                                   {},
                                   {},
                                   "<html><head><title>Invite</title></head><body><div>Q&amp;A&nbsp;at "
                                   "<b>noon</b></div></body></html>",
                                   "Q&A at noon"},
                      SubtitleCase{"AnImageAloneGivesNoLine", {}, {}, "<img src=\"https://example.org/a.png\">", ""},
                      SubtitleCase{"LineSeparatorEndsTheLine",
                                   "Hall\xE2\x80\xA8"
                                   "B",
                                   {},
                                   {},
                                   "Hall"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The link button shows only for a link that a press opens: web pages, mail and the meeting
// applications; a file or a network share (file:, smb:) opens nothing.
TEST(EventRowLink, OnlyALinkThatOpensGivesTheButton) {
    struct Case {
        const char* name;
        std::optional<std::string> location;
        std::optional<std::string> url;
        std::optional<std::string> link;
    };
    const std::vector<Case> cases = {
        {"a file location", "file:///home/ann/agenda.pdf", {}, {}},
        {"a share location", "smb://fileserver/team/agenda.docx", {}, {}},
        {"a share url", {}, "smb://fileserver/team", {}},
        {"a share before a web page", "smb://fileserver/team", "https://example.org/agenda",
         "https://example.org/agenda"},
        {"a web page", "Room 4", "https://example.org/agenda", "https://example.org/agenda"},
    };
    VirtualDay day;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = timed("T", day.today(9), day.today(10));
        if (c.location) event.location = Text(*c.location);
        if (c.url) event.url = Url::parse(*c.url);
        const auto model = row(day, event);
        ASSERT_EQ(model->link.has_value(), c.link.has_value());
        if (c.link) {
            EXPECT_EQ(model->link->url.absoluteString(), *c.link);
        }
    }
}

TEST(EventRowStyle, MaybeIsBorderedDeclinedIsFadedAndStruck) {
    VirtualDay day;
    auto maybe = timed("M", day.march(3, 9), day.march(3, 10));
    maybe.type = EventType::event(EventStatus::maybe);
    auto declined = maybe;
    declined.type = EventType::event(EventStatus::declined);
    auto accepted = maybe;
    accepted.type = EventType::event(EventStatus::accepted);

    EXPECT_EQ(row(day, maybe)->barStyle, EventBarStyle::bordered);
    EXPECT_EQ(row(day, accepted)->barStyle, EventBarStyle::filled);
    const auto declinedRow = row(day, declined);
    EXPECT_TRUE(declinedRow->isDeclined);
    Recorder<bool> faded(declinedRow->isFaded);
    EXPECT_EQ(faded.values, std::vector<bool>{true});
}

TEST(EventRowProgress, ClimbsEachSecondAndEndsWithNoneAndAFade) {
    VirtualDay day(9, 59, 58);
    const auto model = row(day, timed("T", day.today(10), day.today(10, 0, 10)));
    Recorder<Progress> progress(model->progress);
    Recorder<bool> running(model->isInProgress);
    Recorder<bool> faded(model->isFaded);
    Recorder<Color> background(model->backgroundColor);
    EXPECT_EQ(progress.values, std::vector<Progress>{std::nullopt});
    EXPECT_EQ(faded.values, std::vector<bool>{false});

    day.advanceTo(day.today(10, 0, 0));
    ASSERT_EQ(progress.values.size(), 2U);
    EXPECT_EQ(progress.values[1], Progress(0.0));
    day.advanceTo(day.today(10, 0, 5));
    EXPECT_EQ(progress.values.back(), Progress(0.5));
    day.advanceTo(day.today(10, 0, 12));
    EXPECT_EQ(progress.values.back(), Progress(std::nullopt));
    EXPECT_TRUE(progress.completed);
    for (const auto& value : progress.values) {
        if (value) {
            EXPECT_GE(*value, 0.0);
            EXPECT_LE(*value, 1.0);
        }
    }
    EXPECT_EQ(running.values, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(faded.values, (std::vector<bool>{false, true}));
    ASSERT_EQ(background.values.size(), 3U);
    EXPECT_DOUBLE_EQ(background.values[1].alpha(), 0.15);
    EXPECT_DOUBLE_EQ(background.values[2].alpha(), 0.0);
    EXPECT_EQ(day.scheduler->pendingCount(), 0U);
}

TEST(EventRowProgress, FadesBetweenOneAndTwoSecondsAfterTheEnd) {
    VirtualDay day(13);
    const auto model = row(day, timed("T", day.today(13, 30), day.today(14)));
    Recorder<bool> faded(model->isFaded);
    day.advanceTo(day.today(14, 0, 0) + 999ms);
    EXPECT_EQ(faded.values, std::vector<bool>{false});
    day.advanceTo(day.today(14, 0, 2));
    EXPECT_EQ(faded.values, (std::vector<bool>{false, true}));
}

TEST(EventRowProgress, WithinTheSecondAfterTheEndIsClampedToOne) {
    VirtualDay day(11, 0, 0);
    day.advanceTo(day.today(11) + 500ms);
    const auto event = timed("T", day.today(10), day.today(11));
    EXPECT_EQ(progressFraction(event, *day.dateProvider, 3600.0), Progress(1.0));
    EXPECT_EQ(progressFraction(event, *day.dateProvider, 3600.0 - 1.0), Progress(1.0));
}

TEST(EventRowProgress, AStartInTenPointSevenSecondsShowsAtTheStartsWholeSecond) {
    VirtualDay day(9, 59, 49);
    day.advanceTo(day.today(9, 59, 49) + 300ms); // the event starts in 10.7 s
    const auto model = row(day, timed("T", day.today(10), day.today(11)));
    Recorder<Progress> progress(model->progress);
    day.advanceTo(day.today(9, 59, 59) + 300ms); // the start timer: still before the start
    EXPECT_EQ(progress.values, std::vector<Progress>{std::nullopt});
    day.advanceTo(day.today(10, 0, 0)); // the first whole-second tick within the event
    ASSERT_EQ(progress.values.size(), 2U);
    EXPECT_EQ(progress.values[1], Progress(0.0));
    day.advanceTo(day.today(10, 0, 1));
    ASSERT_EQ(progress.values.size(), 3U);
    EXPECT_NEAR(*progress.values[2], 1.0 / 3600, 1e-12);
}

TEST(EventRowProgress, OnlyATimedOneDayItemOfTodayIsTracked) {
    VirtualDay day(10);
    for (const auto& event :
         {allDay("A", day.march(2), day.march(3)), timed("Y", day.march(1, 10), day.today(12)),
          timed("Z", day.today(10), day.today(10)), timed("O", day.march(3, 10), day.march(3, 11))}) {
        Recorder<Progress> progress(row(day, event)->progress);
        EXPECT_EQ(progress.values, std::vector<Progress>{std::nullopt}) << event.title.str();
        EXPECT_TRUE(progress.completed) << event.title.str();
    }
}

TEST(EventRowFading, RulesByKindAndDay) {
    VirtualDay day(12);
    struct Case {
        const char* name;
        EventModel event;
        bool showsToday;
        bool faded;
    };
    const std::vector<Case> cases{
        {"AllDayIsNeverFaded", allDay("A", day.march(2), day.march(3)), true, false},
        {"EndedEarlierTodayIsFadedAtOnce", timed("E", day.today(9), day.today(10)), true, true},
        {"EndedOnAnEarlierDayIsNot", timed("Y", day.march(1, 9), day.march(1, 10)), false, false},
        {"OverdueReminderInTodaysList", reminder(day, "R", day.march(1, 9)), true, true},
        {"SameReminderInItsOwnDaysList", reminder(day, "R", day.march(1, 9)), false, false},
        {"ReminderDueEarlierToday", reminder(day, "R", day.today(9)), true, false},
    };
    for (const auto& c : cases) {
        Recorder<bool> faded(row(day, c.event, c.showsToday)->isFaded);
        ASSERT_FALSE(faded.values.empty()) << c.name;
        EXPECT_EQ(faded.values.back(), c.faded) << c.name;
    }
}

TEST(EventRowTimers, ARowWithNothingAheadHoldsNoTimer) {
    VirtualDay day(12);
    const auto ended = row(day, timed("E", day.today(9), day.today(10)));
    const auto tomorrow = row(day, timed("T", day.march(3, 9), day.march(3, 10)));
    const auto allDayRow = row(day, allDay("A", day.march(2), day.march(3)));
    std::vector<std::unique_ptr<Recorder<bool>>> recorders;
    for (const auto& model : {ended, tomorrow, allDayRow}) {
        recorders.push_back(std::make_unique<Recorder<bool>>(model->isFaded));
        recorders.push_back(std::make_unique<Recorder<bool>>(model->isInProgress));
    }
    EXPECT_EQ(day.scheduler->pendingCount(), 0U);
}

TEST(EventRowDetails, CarriesTheItemAndTheSharedInputs) {
    VirtualDay day(12);
    auto event = timed("Review", day.today(13), day.today(14));
    event.url = Url::parse("https://example.org/review");
    const auto details = row(day, event)->makeDetailsViewModel();
    EXPECT_EQ(details->title, "Review");
    EXPECT_EQ(details->url, "https://example.org/review");
    details->setShowing(true);
    EXPECT_TRUE(day.isShowingDetails.value());
}

} // namespace
} // namespace vantor::testing
