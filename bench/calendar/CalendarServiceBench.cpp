// The month grid's 42-day query through the calendar service over a generated vdir of 20
// calendars and 20,000 items (one in ten repeating): cold (a new store and service, reading
// every file) and warm (the same service asked again), and `khal list` over the same folders
// and window for comparison.
#include <benchmark/benchmark.h>

#include <future>
#include <memory>
#include <stdexcept>

#include "bench/calendar/KhalList.h"
#include "bench/eventstore/GeneratedVdir.h"
#include "core/calendar/CalendarServiceProvider.h"

namespace vantor::bench {
namespace {

using store::bench::GeneratedVdir;
using store::bench::gridEnd;
using store::bench::gridStart;

GeneratedVdir& vdir() {
    static GeneratedVdir instance;
    return instance;
}

// Every generated calendar, as the grid asks when all are enabled.
std::vector<Text> allCalendars() {
    std::vector<Text> identifiers;
    for (const auto& folder : vdir().calendarFolders()) {
        identifiers.emplace_back(std::filesystem::relative(folder, vdir().root()).string());
    }
    return identifiers;
}

// A store and a service over the generated calendars, in Berlin, printing nothing.
struct Service {
    Service() {
        store::EventStore::Options storeOptions;
        storeOptions.currentTimeZone = [] { return std::string("Europe/Berlin"); };
        storeOptions.warning = [](const std::string&) {};
        store = std::make_shared<store::EventStore>(vdir().root(), std::move(storeOptions));
        CalendarServiceProvider::Options options;
        options.currentCalendar = [calendar = Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"})] {
            return calendar;
        };
        options.console = [](const std::string&) {};
        options.warning = [](const std::string&) {};
        provider = CalendarServiceProvider::make(store, center, std::move(options));
    }

    NotificationCenter center;
    std::shared_ptr<store::EventStore> store;
    std::shared_ptr<CalendarServiceProvider> provider;
};

// Asks for the grid's items and waits for the one answer.
std::size_t gridItems(const CalendarServiceProvider& service, const std::vector<Text>& calendars) {
    auto answer = std::make_shared<std::promise<std::size_t>>();
    auto received = answer->get_future();
    const auto subscription = service.calendarItems(gridStart(), gridEnd(), calendars)
                                  .subscribe([answer](const std::vector<EventModel>& items) { answer->set_value(items.size()); },
                                             [answer](std::exception_ptr error) { answer->set_exception(error); });
    return received.get();
}

void serviceColdQuery(benchmark::State& state) {
    const auto calendars = allCalendars();
    std::size_t found = 0;
    for (auto _ : state) {
        const Service service;
        found = gridItems(*service.provider, calendars);
        benchmark::DoNotOptimize(found);
    }
    state.counters["items"] = static_cast<double>(found);
}
BENCHMARK(serviceColdQuery)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void serviceWarmQuery(benchmark::State& state) {
    const auto calendars = allCalendars();
    const Service service;
    std::size_t found = gridItems(*service.provider, calendars);
    for (auto _ : state) {
        found = gridItems(*service.provider, calendars);
        benchmark::DoNotOptimize(found);
    }
    state.counters["items"] = static_cast<double>(found);
}
BENCHMARK(serviceWarmQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

const KhalList& khal() {
    static const KhalList instance(vdir().folder(), vdir().calendarFolders());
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
