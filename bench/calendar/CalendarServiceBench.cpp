// The month grid's 42-day query through the calendar service over a generated vdir of 20
// calendars and 20,000 items (one in ten repeating): cold (a new store and service, reading
// every file) and warm (the same service asked again), and `khal list` over the same folders
// and window for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

#include "bench/support/GeneratedVdir.h"
#include "core/calendar/CalendarServiceProvider.h"

namespace vantor::bench {
namespace {

// Every generated calendar, as the grid asks when all are enabled.
std::vector<Text> allCalendars() {
    std::vector<Text> identifiers;
    for (const auto& folder : sharedVdir().calendarFolders()) {
        identifiers.emplace_back(std::filesystem::relative(folder, sharedVdir().root()).string());
    }
    return identifiers;
}

// A store and a service over the generated calendars, in Berlin, printing nothing.
struct Service {
    Service() {
        store::EventStore::Options storeOptions;
        storeOptions.currentTimeZone = [] { return std::string("Europe/Berlin"); };
        storeOptions.warning = [](const std::string&) {};
        store = std::make_shared<store::EventStore>(sharedVdir().root(), std::move(storeOptions));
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

// What the store, khal and the differential script agree on for the generated data.
constexpr std::size_t gridOccurrences = 9107;

// Asks for the grid's items and waits for the one answer: its count, or none when an item
// lost its title or times on the way.
std::optional<std::size_t> gridItems(const CalendarServiceProvider& service, const std::vector<Text>& calendars) {
    auto answer = std::make_shared<std::promise<std::optional<std::size_t>>>();
    auto received = answer->get_future();
    const auto subscription =
        service.calendarItems(gridStart(), gridEnd(), calendars)
            .subscribe(
                [answer](const std::vector<EventModel>& items) {
                    const bool whole = std::all_of(items.begin(), items.end(), [](const EventModel& item) {
                        return item.title.str().starts_with("Event ") && item.end >= item.start &&
                               item.end > gridStart() && item.start < gridEnd();
                    });
                    answer->set_value(whole ? std::optional(items.size()) : std::nullopt);
                },
                [answer](std::exception_ptr error) { answer->set_exception(error); });
    return received.get();
}

void checkItems(benchmark::State& state, std::optional<std::size_t> found) {
    state.counters["items"] = static_cast<double>(found.value_or(0));
    if (found != gridOccurrences) {
        state.SkipWithError(found ? ("found " + std::to_string(*found) + " items").c_str()
                                  : "an item came without its texts");
    }
}

void serviceColdQuery(benchmark::State& state) {
    const auto calendars = allCalendars();
    std::optional<std::size_t> found;
    for (auto _ : state) {
        const Service service;
        found = gridItems(*service.provider, calendars);
        benchmark::DoNotOptimize(found);
    }
    checkItems(state, found);
}
BENCHMARK(serviceColdQuery)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void serviceWarmQuery(benchmark::State& state) {
    const auto calendars = allCalendars();
    const Service service;
    std::optional<std::size_t> found = gridItems(*service.provider, calendars);
    for (auto _ : state) {
        found = gridItems(*service.provider, calendars);
        benchmark::DoNotOptimize(found);
    }
    checkItems(state, found);
}
// Process CPU time shows the work on every thread, which wall time on a busy machine hides.
BENCHMARK(serviceWarmQuery)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
} // namespace vantor::bench
