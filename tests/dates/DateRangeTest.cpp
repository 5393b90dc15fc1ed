#include <gtest/gtest.h>

#include <memory>

#include "core/dates/DateProvider.h"
#include "core/dates/DateRange.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/support/CaseName.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::gregorian;

// A date provider whose calendar and clock the test moves.
class MovableDateProvider : public DateProviding {
public:
    explicit MovableDateProvider(Calendar calendar, TimePoint now) : calendar_(std::move(calendar)), now_(now) {}
    Calendar calendar() const override { return calendar_; }
    TimePoint now() const override { return now_; }
    Calendar calendar_;
    TimePoint now_;
};

struct Expectation {
    const char* name;
    TimePoint start, end, now;
    TimePoint fixedEnd;
    bool startsToday, endsToday, isSingleDay, isSameMonth, startsMidnight, endsMidnight, isPast;
};

class DateRangeDays : public ::testing::TestWithParam<std::string> {};

TEST_P(DateRangeDays, AnswersEveryTestInTheProvidersCalendar) {
    const Calendar c = gregorian("en_US", GetParam());
    const std::vector<Expectation> cases{
        {"empty range", at(c, 2026, 3, 2, 9), at(c, 2026, 3, 2, 9), at(c, 2026, 3, 2, 12), at(c, 2026, 3, 2, 9), true,
         true, true, true, false, false, true},
        {"Monday 22:00 to Tuesday 00:00 seen on Monday", at(c, 2026, 3, 2, 22), at(c, 2026, 3, 3), at(c, 2026, 3, 2, 8),
         at(c, 2026, 3, 2, 23, 59, 59), true, true, true, true, false, true, false},
        {"the same seen on Tuesday", at(c, 2026, 3, 2, 22), at(c, 2026, 3, 3), at(c, 2026, 3, 3, 8),
         at(c, 2026, 3, 2, 23, 59, 59), false, false, true, true, false, true, true},
        {"31 January 23:00 to 1 February 00:00", at(c, 2026, 1, 31, 23), at(c, 2026, 2, 1), at(c, 2026, 1, 1),
         at(c, 2026, 1, 31, 23, 59, 59), false, false, true, true, false, true, false},
        {"starts 00:00:30, ends 23:59:59", at(c, 2026, 3, 2, 0, 0, 30), at(c, 2026, 3, 2, 23, 59, 59),
         at(c, 2026, 3, 2, 23, 59, 59), at(c, 2026, 3, 2, 23, 59, 58), true, true, true, true, true, true, false},
        {"ends 23:58", at(c, 2026, 3, 2, 1), at(c, 2026, 3, 2, 23, 58), at(c, 2026, 3, 5),
         at(c, 2026, 3, 2, 23, 57, 59), false, false, true, true, false, false, true},
        {"two days over the month end", at(c, 2026, 3, 31), at(c, 2026, 4, 2), at(c, 2026, 4, 1, 12),
         at(c, 2026, 4, 1, 23, 59, 59), false, true, false, false, true, true, false},
        {"all day over the autumn change", at(c, 2026, 10, 25), at(c, 2026, 10, 26), at(c, 2026, 10, 25, 23, 30),
         at(c, 2026, 10, 25, 23, 59, 59), true, true, true, true, true, true, false},
        {"all day over the spring change", at(c, 2026, 3, 8), at(c, 2026, 3, 9), at(c, 2026, 3, 8, 23, 30),
         at(c, 2026, 3, 8, 23, 59, 59), true, true, true, true, true, true, false},
    };
    for (const Expectation& e : cases) {
        const DateRange range(e.start, e.end, std::make_shared<DateProvider>(c, [now = e.now] { return now; }));
        EXPECT_EQ(range.fixedEnd(), e.fixedEnd) << e.name;
        EXPECT_EQ(range.startsToday(), e.startsToday) << e.name;
        EXPECT_EQ(range.endsToday(), e.endsToday) << e.name;
        EXPECT_EQ(range.isSingleDay(), e.isSingleDay) << e.name;
        EXPECT_EQ(range.isSameMonth(), e.isSameMonth) << e.name;
        EXPECT_EQ(range.startsMidnight(), e.startsMidnight) << e.name;
        EXPECT_EQ(range.endsMidnight(), e.endsMidnight) << e.name;
        EXPECT_EQ(range.isPast(), e.isPast) << e.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, DateRangeDays, ::testing::Values("Europe/Berlin", "America/New_York"),
                         test::TextName());

TEST(DateRange, IsPastOnlyAfterTheEndsSecond) {
    const Calendar c = gregorian("en_US", "Europe/Berlin");
    const TimePoint end = at(c, 2026, 3, 2, 10, 30);
    const auto readAt = [&](TimePoint now) {
        return DateRange(end - 1h, end, std::make_shared<DateProvider>(c, [now] { return now; })).isPast();
    };
    EXPECT_FALSE(readAt(end));
    EXPECT_FALSE(readAt(end + 999ms));
    EXPECT_TRUE(readAt(end + 1000ms));
}

TEST(DateRange, KeepsEachAnswerFromItsFirstRead) {
    const auto provider = std::make_shared<MovableDateProvider>(gregorian("en_US", "Europe/Berlin"), TimePoint{});
    const Calendar& c = provider->calendar_;
    provider->now_ = at(c, 2026, 3, 2, 10);
    const DateRange range(at(c, 2026, 3, 2, 9), at(c, 2026, 3, 2, 10, 30), provider);
    EXPECT_FALSE(range.isPast());
    EXPECT_TRUE(range.startsToday());

    provider->now_ = at(c, 2026, 3, 3, 11);
    provider->calendar_ = gregorian("en_US", "Pacific/Auckland");
    EXPECT_FALSE(range.isPast());
    EXPECT_TRUE(range.startsToday());
    // A test first read now sees the moved clock.
    EXPECT_FALSE(range.endsToday());
}

} // namespace
} // namespace vantor
