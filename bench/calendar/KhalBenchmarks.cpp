// `khal list` over the generated vdir for the month grid's window, cold (khal's cache
// dropped) and warm, so that its figures stand next to the service's.
#include <benchmark/benchmark.h>

#include "bench/calendar/KhalList.h"
#include "bench/support/GeneratedVdir.h"

namespace vantor::bench {
namespace {

const KhalList& khal() {
    static const KhalList instance(sharedVdir().folder(), sharedVdir().calendarFolders());
    return instance;
}

void khalColdList(benchmark::State& state) {
    if (!KhalList::isInstalled()) {
        state.SkipWithError("khal is not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        khal().dropCache();
        state.ResumeTiming();
        if (!khal().run("2024-05-27", "2024-07-08")) {
            state.SkipWithError("khal list failed");
            return;
        }
    }
}
BENCHMARK(khalColdList)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void khalWarmList(benchmark::State& state) {
    if (!KhalList::isInstalled()) {
        state.SkipWithError("khal is not installed");
        return;
    }
    khal().run("2024-05-27", "2024-07-08"); // fills khal's cache
    for (auto _ : state) {
        if (!khal().run("2024-05-27", "2024-07-08")) {
            state.SkipWithError("khal list failed");
            return;
        }
    }
}
BENCHMARK(khalWarmList)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace vantor::bench
