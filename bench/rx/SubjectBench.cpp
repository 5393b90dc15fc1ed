#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/rx/AllocationCounter.h"
#include "platform/rx/Rx.h"

namespace vantor::rx {
namespace {

// Sends one value per iteration into the subject and reports the heap allocations per value.
template <class Send>
void measure(benchmark::State& state, Send send) {
    std::int64_t value = 0;
    const auto allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        send(++value);
    }
    const auto allocations = bench::allocationCount() - allocationsBefore;
    state.counters["allocs_per_value"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void subjectWithSubscribers(benchmark::State& state) {
    PublishSubject<std::int64_t> subject;
    std::int64_t sum = 0;
    DisposeBag bag;
    for (std::int64_t index = 0; index < state.range(0); ++index) {
        subject.subscribe([&sum](std::int64_t v) { sum += v; }).disposedBy(bag);
    }
    measure(state, [&](std::int64_t v) { subject.onNext(v); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(subjectWithSubscribers)->Arg(1)->Arg(10);

void mapFilterDistinct(benchmark::State& state) {
    PublishSubject<std::int64_t> subject;
    std::int64_t sum = 0;
    DisposeBag bag;
    (subject | map([](std::int64_t v) { return v * 2; }) | filter([](std::int64_t v) { return v >= 0; }) |
     distinctUntilChanged())
        .subscribe([&sum](std::int64_t v) { sum += v; })
        .disposedBy(bag);
    measure(state, [&](std::int64_t v) { subject.onNext(v); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(mapFilterDistinct);

void chainOfOperators(benchmark::State& state) {
    PublishSubject<std::int64_t> subject;
    const BehaviorSubject<std::int64_t> other(1);
    const auto chain = subject | map([](std::int64_t v) { return v * 2; }) |
                       filter([](std::int64_t v) { return v >= 0; }) | distinctUntilChanged();
    std::int64_t sum = 0;
    DisposeBag bag;
    combineLatest(chain, other, [](std::int64_t a, std::int64_t b) {
        return a + b;
    }).subscribe([&sum](std::int64_t v) {
          sum += v;
      }).disposedBy(bag);
    measure(state, [&](std::int64_t v) { subject.onNext(v); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(chainOfOperators);

} // namespace
} // namespace vantor::rx
