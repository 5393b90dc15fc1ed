// Formatting output per locale against the golden files in tests/data/golden/dates/.
// Run with VANTOR_UPDATE_GOLDEN=1 to write the files afresh after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/dates/DateComponentsFormatter.h"
#include "core/dates/DateFormatter.h"
#include "core/dates/DateIntervalFormatter.h"
#include "core/dates/MakeFormatter.h"
#include "core/dates/RelativeDateTimeFormatter.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/support/CaseName.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::utc;

using Lines = std::vector<std::pair<std::string, std::string>>;

void addDateLines(Lines& lines, const Calendar& calendar) {
    const TimePoint moment = utc(2026, 3, 2, 8, 5, 9); // Monday, 09:05:09 in Berlin
    const std::vector<std::pair<const char*, FormatStyle>> styles{{"short", FormatStyle::short_},
                                                                  {"medium", FormatStyle::medium},
                                                                  {"long", FormatStyle::long_},
                                                                  {"full", FormatStyle::full}};
    for (const auto& [name, style] : styles) {
        auto formatter = makeFormatter<DateFormatter>(calendar);
        formatter.setDateStyle(style);
        lines.emplace_back(std::string("date.") + name, formatter.string(moment));
    }
    auto timeOnly = makeFormatter<DateFormatter>(calendar);
    timeOnly.setTimeStyle(FormatStyle::short_);
    lines.emplace_back("time.short", timeOnly.string(moment));
    for (const char* pattern : {"E d MMM yyyy", "d", "E", "yyyyMMdd'T'HHmmss'Z'"}) {
        auto formatter = makeFormatter<DateFormatter>(calendar);
        formatter.setDateFormat(pattern);
        lines.emplace_back(std::string("pattern.") + pattern, formatter.string(moment));
    }
    auto skeleton = makeFormatter<DateFormatter>(calendar);
    skeleton.setLocalizedDateFormatFromTemplate("ddMMyyyyHm");
    lines.emplace_back("template.ddMMyyyyHm", skeleton.string(moment));
    auto title = makeFormatter<DateFormatter>(calendar);
    title.setDateFormat("MMMM yyyy");
    title.setFormattingContext(FormattingContext::beginningOfSentence);
    lines.emplace_back("title.MMMM yyyy", title.string(moment));
}

void addIntervalLines(Lines& lines, const Calendar& calendar) {
    const TimePoint ten = utc(2026, 3, 2, 9);
    auto jm = DateIntervalFormatter();
    jm.setCalendar(calendar);
    jm.setDateTemplate("jm");
    lines.emplace_back("interval.jm", jm.string(ten, ten + 90min));
    lines.emplace_back("interval.jm.afternoon", jm.string(ten, ten + 5h));
    lines.emplace_back("interval.jm.single", jm.string(ten, ten));
    auto days = DateIntervalFormatter();
    days.setCalendar(calendar);
    days.setDateTemplate("ddMMMM");
    lines.emplace_back("interval.ddMMMM", days.string(utc(2026, 3, 1, 23), utc(2026, 3, 4, 23)));
    days.setDateTemplate("ddMMM");
    lines.emplace_back("interval.ddMMM", days.string(utc(2026, 3, 29, 22), utc(2026, 4, 1, 22)));
    auto details = DateIntervalFormatter();
    details.setDateStyle(FormatStyle::medium);
    details.setCalendar(calendar);
    details.setTimeStyle(FormatStyle::short_);
    lines.emplace_back("interval.medium.short", details.string(ten, ten + 90min));
    details.setTimeStyle(FormatStyle::none);
    lines.emplace_back("interval.medium", details.string(utc(2026, 3, 1, 23), utc(2026, 3, 3, 23)));
}

void addDurationLines(Lines& lines, const Calendar& calendar) {
    DateComponentsFormatter hours(calendar);
    DateComponents six;
    six.hour = 6;
    lines.emplace_back("duration.6h", hours.string(six).value_or("<none>"));
    hours.setAllowedUnits({CalendarComponent::hour, CalendarComponent::minute});
    const TimePoint from = utc(2026, 3, 2, 9);
    lines.emplace_back("duration.1h30m", hours.string(from, from + 90min).value_or("<none>"));
    RelativeDateTimeFormatter relative(calendar);
    DateComponents fiveMinutes;
    fiveMinutes.minute = 5;
    DateComponents oneDay;
    oneDay.day = 1;
    lines.emplace_back("relative.minute5", relative.string(fiveMinutes));
    lines.emplace_back("relative.day1", relative.string(oneDay));
    lines.emplace_back("relative.hoursAgo", relative.string(from - 2h, from));
    lines.emplace_back("relative.yesterday", relative.string(from - 25h, from));
}

std::string render(const Lines& lines) {
    std::string text;
    for (const auto& [key, value] : lines) {
        text += key + '\t' + value + '\n';
    }
    return text;
}

class FormatterGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(FormatterGolden, MatchesTheLocalesGoldenFile) {
    const Calendar calendar = Calendar::forLocale(GetParam(), TimeZone{"Europe/Berlin"});
    Lines lines;
    addDateLines(lines, calendar);
    addIntervalLines(lines, calendar);
    addDurationLines(lines, calendar);
    std::string weekdays;
    for (const auto& symbol : calendar.veryShortWeekdaySymbols()) {
        weekdays += symbol + ' ';
    }
    lines.emplace_back("weekdays", weekdays);

    const char* fromEnvironment = std::getenv("VANTOR_TEST_DATA");
    const char* root = fromEnvironment != nullptr ? fromEnvironment : VANTOR_SOURCE_TEST_DATA;
    const std::string path = std::string(root) + "/golden/dates/" + GetParam() + ".txt";
    const std::string actual = render(lines);
    if (std::getenv("VANTOR_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path) << actual;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str());
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatterGolden,
                         ::testing::Values("en_US", "en_GB", "de_DE", "sv_SE", "th_TH", "ar_EG"), test::TextName());

} // namespace
} // namespace vantor
