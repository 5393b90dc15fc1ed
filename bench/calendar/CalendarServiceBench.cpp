// The month grid's 42-day query through the calendar service over a generated vdir of 20
// calendars and 20,000 items (one in ten repeating): cold (a new store and service, reading
// every file) and warm (the same service asked again), the conversion of the store's answer
// alone, and `khal list` over the same folders and window for comparison. Each checks every
// item against its file outside the timed loop, so that a faster wrong answer fails.
#include <benchmark/benchmark.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

#include "bench/calendar/GeneratedItemCheck.h"
#include "bench/support/GeneratedVdir.h"
#include "core/calendar/CalendarServiceProvider.h"
#include "core/calendar/EventModels.h"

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

// Asks for the grid's items, waits for the one answer and hands it to `look` on the answering
// thread.
void askGridItems(const CalendarServiceProvider& service, const std::vector<Text>& calendars,
                  const std::function<void(const std::vector<EventModel>&)>& look) {
    auto answered = std::make_shared<std::promise<void>>();
    auto received = answered->get_future();
    const auto subscription = service.calendarItems(gridStart(), gridEnd(), calendars)
                                  .subscribe(
                                      [answered, &look](const std::vector<EventModel>& items) {
                                          look(items);
                                          answered->set_value();
                                      },
                                      [answered](std::exception_ptr error) { answered->set_exception(error); });
    received.get();
}

std::size_t gridItemCount(const CalendarServiceProvider& service, const std::vector<Text>& calendars) {
    std::size_t count = 0;
    askGridItems(service, calendars, [&count](const std::vector<EventModel>& items) { count = items.size(); });
    return count;
}

// Fails the benchmark unless the grid's items are all there and each holds what its file says.
// Run outside the timed loop: it reads every text of every item.
bool checkGridItems(benchmark::State& state, const CalendarServiceProvider& service,
                    const std::vector<Text>& calendars) {
    std::optional<std::string> mismatch;
    std::size_t count = 0;
    askGridItems(service, calendars, [&](const std::vector<EventModel>& items) {
        count = items.size();
        mismatch = generatedItemMismatch(items);
    });
    state.counters["items"] = static_cast<double>(count);
    if (count != gridOccurrences) {
        mismatch = "found " + std::to_string(count) + " items";
    }
    if (mismatch) {
        state.SkipWithError(mismatch->c_str());
        return false;
    }
    return true;
}

void serviceColdQuery(benchmark::State& state) {
    const auto calendars = allCalendars();
    std::size_t found = 0;
    for (auto _ : state) {
        const Service service;
        found = gridItemCount(*service.provider, calendars);
        benchmark::DoNotOptimize(found);
    }
    const Service service;
    if (checkGridItems(state, *service.provider, calendars) && found != gridOccurrences) {
        state.SkipWithError(("a cold query found " + std::to_string(found) + " items").c_str());
    }
}
BENCHMARK(serviceColdQuery)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same service asked again for the same window: the store has every file read and the
// window expanded, so what is measured is the store's answer, its conversion into the model's
// values and the delivery.
void serviceWarmQuery(benchmark::State& state) {
    const auto calendars = allCalendars();
    const Service service;
    if (!checkGridItems(state, *service.provider, calendars)) {
        return;
    }
    for (auto _ : state) {
        if (gridItemCount(*service.provider, calendars) != gridOccurrences) {
            state.SkipWithError("a warm query lost items");
            return;
        }
    }
    checkGridItems(state, *service.provider, calendars);
}
// Process CPU time shows the work on every thread, which wall time on a busy machine hides.
BENCHMARK(serviceWarmQuery)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The conversion alone: the store's warm answer for the grid turned into the model's values,
// as the service does on its background queue.
void eventModelsConversion(benchmark::State& state) {
    const auto calendars = allCalendars();
    const Service service;
    if (!checkGridItems(state, *service.provider, calendars)) {
        return;
    }
    const auto answer = service.store->events(gridStart(), gridEnd());
    const Calendar calendar = Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"});
    std::vector<EventModel> models;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<store::StoreEvent> events = answer;
        std::vector<EventModel>().swap(models);
        state.ResumeTiming();
        models = eventModels(std::move(events), calendar);
    }
    if (models.size() != gridOccurrences) {
        state.SkipWithError(("converted " + std::to_string(models.size()) + " items").c_str());
    } else if (const auto mismatch = generatedItemMismatch(models)) {
        state.SkipWithError(mismatch->c_str());
    }
}
BENCHMARK(eventModelsConversion)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
} // namespace vantor::bench
