#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/eventstore/internal/Expansion.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/Zones.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

// A file of hourly series from 1 January 2024 00:00 UTC, one for each COUNT (0: no end).
std::string hourlySeries(const std::vector<int>& counts) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\n";
    for (std::size_t index = 0; index < counts.size(); ++index) {
        text += "BEGIN:VEVENT\r\nUID:series-" + std::to_string(index) +
                "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240101T000000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=HOURLY" +
                (counts[index] > 0 ? ";COUNT=" + std::to_string(counts[index]) : std::string()) +
                "\r\nSUMMARY:Series\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

std::optional<TimePoint> hoursAfterStart(int hours) { return utc(2024, 1, 1) + std::chrono::hours(hours); }

// The rules of one file share the steps that finding their ends may take, in the order of
// their series: a rule that would need more than is left counts as one without end. The ends
// are found when first asked for, and are the same whichever series is asked first.
TEST(EventStoreRuleEndTest, TheRulesOfAFileShareTheStepsToFindTheirEnds) {
    struct Case {
        const char* name;
        std::vector<int> counts;
        std::vector<std::optional<TimePoint>> ends;
    };
    // A rule counts at most limits::countedOccurrences steps, and takes as many of the file's.
    const int counted = limits::countedOccurrences;
    static_assert(maxCountingSteps == 4 * limits::countedOccurrences);
    const auto lastCounted = hoursAfterStart(counted - 1);
    const std::vector<Case> cases{
        {"one rule", {30}, {hoursAfterStart(29)}},
        {"a rule counting past what is shown", {counted + 10, 30}, {lastCounted, hoursAfterStart(29)}},
        {"a rule without end takes no steps, the last rule finds none left",
         {0, counted, counted, counted, counted, 30},
         {std::nullopt, lastCounted, lastCounted, lastCounted, lastCounted, std::nullopt}},
        {"a rule over the steps on its own takes none",
         {maxCountingSteps + 1, 30},
         {std::nullopt, hoursAfterStart(29)}},
    };
    const icaltimezone* zone = zones::fromDatabase("Europe/Berlin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool lastFirst : {false, true}) {
            const ParsedItem item = parseItem(hourlySeries(c.counts),
                                              ParseContext{"calendar/series.ics", {}, zone, [](const std::string&) {}});
            ASSERT_EQ(item.series.size(), c.counts.size());
            std::vector<std::optional<TimePoint>> ends(c.counts.size());
            for (std::size_t step = 0; step < c.counts.size(); ++step) {
                const std::size_t index = lastFirst ? c.counts.size() - 1 - step : step;
                ends[index] = lastStartOf(*item.series[index].master, zone);
            }
            EXPECT_EQ(ends, c.ends) << (lastFirst ? "asked last series first" : "asked in order");
        }
    }
}

} // namespace
} // namespace vantor::store::testing
