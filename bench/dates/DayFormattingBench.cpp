// Formatting the time ranges of a busy day (50 items) as the event list does: one formatter
// made once and reused for every row, half the items in a zone of their own.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/dates/Calendar.h"
#include "core/dates/DateIntervalFormatter.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

struct Item {
    TimePoint start;
    TimePoint end;
    std::optional<TimeZone> zone;
    bool hasParticipants;
};

const Calendar& userCalendar() {
    static const Calendar calendar = Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"});
    return calendar;
}

std::vector<Item> busyDay() {
    const TimePoint morning = TimePoint(1'772'434'800'000ms); // 2 March 2026, 08:00 in Berlin
    const std::vector<std::optional<TimeZone>> zones{std::nullopt, TimeZone{"America/New_York"},
                                                     TimeZone{"Europe/Berlin"}, TimeZone{"Asia/Kolkata"},
                                                     TimeZone{"Europe/London"}};
    std::vector<Item> items;
    for (int i = 0; i < 50; ++i) {
        const TimePoint start = morning + i * 13min;
        items.push_back({start, start + 25min, zones[static_cast<std::size_t>(i) % zones.size()], i % 4 == 0});
    }
    return items;
}

DateIntervalFormatter rowFormatter() {
    DateIntervalFormatter formatter;
    formatter.setDateTemplate("jm");
    formatter.setCalendar(userCalendar());
    return formatter;
}

void BM_IntervalStringWithTimeZone_BusyDay(benchmark::State& state) {
    const std::vector<Item> items = busyDay();
    const DateIntervalFormatter formatter = rowFormatter();
    for (auto _ : state) {
        for (const Item& item : items) {
            benchmark::DoNotOptimize(
                intervalStringWithTimeZone(item.start, item.end, item.zone, formatter, item.hasParticipants));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(BM_IntervalStringWithTimeZone_BusyDay);

void BM_PlainIntervalFormatter_BusyDay(benchmark::State& state) {
    const std::vector<Item> items = busyDay();
    const DateIntervalFormatter formatter = rowFormatter();
    for (auto _ : state) {
        for (const Item& item : items) {
            benchmark::DoNotOptimize(formatter.string(item.start, item.end));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(BM_PlainIntervalFormatter_BusyDay);

// A row model makes its own formatter: making one with settings seen before reuses the
// engine made the first time, so this stays close to the figures above.
void BM_NewFormatterPerRow_BusyDay(benchmark::State& state) {
    const std::vector<Item> items = busyDay();
    for (auto _ : state) {
        for (const Item& item : items) {
            const DateIntervalFormatter formatter = rowFormatter();
            benchmark::DoNotOptimize(
                intervalStringWithTimeZone(item.start, item.end, item.zone, formatter, item.hasParticipants));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(BM_NewFormatterPerRow_BusyDay);

} // namespace
} // namespace vantor
