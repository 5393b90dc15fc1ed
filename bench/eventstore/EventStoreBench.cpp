// The 42-day query of the month grid over 20 calendars of 1,000 items each: cold (a new
// store reading every file) and warm (the same store asked again). bench_calendar measures
// the same query through the calendar service, next to `khal list`.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/GeneratedVdir.h"
#include "platform/eventstore/EventStore.h"

namespace vantor::bench {
namespace {

store::EventStore::Options quietOptions() {
    store::EventStore::Options options;
    options.currentTimeZone = [] { return std::string("Europe/Berlin"); };
    options.warning = [](const std::string&) {};
    return options;
}

void coldQuery(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        store::EventStore store(sharedVdir().root(), quietOptions());
        found = store.events(gridStart(), gridEnd()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = static_cast<double>(found);
}
BENCHMARK(coldQuery)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void warmQuery(benchmark::State& state) {
    store::EventStore store(sharedVdir().root(), quietOptions());
    std::size_t found = store.events(gridStart(), gridEnd()).size();
    for (auto _ : state) {
        found = store.events(gridStart(), gridEnd()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = static_cast<double>(found);
}
BENCHMARK(warmQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace vantor::bench
