// The month grid model over the calendar service and a generated vdir of 20 calendars and
// 20,000 items, warm store: from a newly selected month to the delivery of its 42 marked cells
// (the store's query included), and from a hover change to the new cell list, which asks the
// store nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "bench/support/GeneratedVdir.h"
#include "core/calendar/CalendarServiceProvider.h"
#include "core/dates/DateProvider.h"
#include "grid/model/CalendarViewModel.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/operators/Do.h"

namespace vantor::bench {
namespace {

using namespace std::chrono;
using Clock = steady_clock;

Calendar berlinCalendar() { return Calendar::make("gregorian", "en_GB", TimeZone{"Europe/Berlin"}); }

TimePoint dayIn2024(unsigned month, unsigned dayOfMonth) {
    return TimePoint(sys_days{year{2024} / month / dayOfMonth} + hours{10});
}

std::vector<Text> allCalendars() {
    std::vector<Text> identifiers;
    for (const auto& folder : sharedVdir().calendarFolders()) {
        identifiers.emplace_back(std::filesystem::relative(folder, sharedVdir().root()).string());
    }
    return identifiers;
}

// The real service, counting the grid's queries and their answers.
class CountingService final : public CalendarServiceProviding {
public:
    explicit CountingService(std::shared_ptr<CalendarServiceProvider> inner) : inner_(std::move(inner)) {}
    rx::Observable<rx::Unit> changeObservable() const override { return inner_->changeObservable(); }
    void requestAccess() const override { inner_->requestAccess(); }
    rx::Observable<std::vector<CalendarModel>> calendars() const override { return inner_->calendars(); }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint from, TimePoint to,
                                                          std::vector<Text> ids) const override {
        ++queries;
        rx::DoCallbacks<std::vector<EventModel>> counting;
        counting.onNext = [this](const std::vector<EventModel>&) { ++answers; };
        return inner_->calendarItems(from, to, std::move(ids)) | rx::doOn(counting);
    }
    rx::Observable<std::shared_ptr<const std::vector<EventModel>>>
    sharedCalendarItems(TimePoint from, TimePoint to, std::vector<Text> ids) const override {
        ++queries;
        rx::DoCallbacks<std::shared_ptr<const std::vector<EventModel>>> counting;
        counting.onNext = [this](const std::shared_ptr<const std::vector<EventModel>>&) { ++answers; };
        return inner_->sharedCalendarItems(from, to, std::move(ids)) | rx::doOn(counting);
    }
    rx::Observable<rx::Unit> completeReminder(Text id) const override { return inner_->completeReminder(id); }
    rx::Observable<rx::Unit> rescheduleReminder(Text id, TimePoint due) const override {
        return inner_->rescheduleReminder(id, due);
    }
    rx::Observable<rx::Unit> changeStatus(Text id, TimePoint start, EventStatus status) const override {
        return inner_->changeStatus(id, start, status);
    }

    mutable std::atomic<int> queries = 0;
    mutable std::atomic<int> answers = 0;

private:
    std::shared_ptr<CalendarServiceProvider> inner_;
};

class Settings final : public CalendarSettings {
public:
    rx::Observable<double> calendarScaling() const override { return rx::BehaviorSubject<double>(1.0).asObservable(); }
    rx::Observable<std::vector<int>> highlightedWeekdays() const override {
        return rx::BehaviorSubject<std::vector<int>>({0, 6}).asObservable();
    }
    rx::Observable<bool> showWeekNumbers() const override { return rx::BehaviorSubject<bool>(true).asObservable(); }
    rx::Observable<bool> showDeclinedEvents() const override { return rx::BehaviorSubject<bool>(false).asObservable(); }
};

// The grid model over a warm service with every calendar enabled, its cells observed.
struct Grid {
    Grid() {
        store::EventStore::Options storeOptions;
        storeOptions.currentTimeZone = [] { return std::string("Europe/Berlin"); };
        storeOptions.warning = [](const std::string&) {};
        store = std::make_shared<store::EventStore>(sharedVdir().root(), std::move(storeOptions));
        CalendarServiceProvider::Options options;
        options.currentCalendar = [] { return berlinCalendar(); };
        options.console = [](const std::string&) {};
        options.warning = [](const std::string&) {};
        service = std::make_shared<CountingService>(CalendarServiceProvider::make(store, center, std::move(options)));
        model = std::make_unique<CalendarViewModel>(
            search.asObservable(), selected.asObservable(), hovered.asObservable(), enabled.asObservable(), service,
            std::make_shared<DateProvider>(berlinCalendar(), [] { return dayIn2024(6, 12); }), settings, center);
        model->cellViewModelsObservable()
            .subscribe([this](const std::vector<CalendarCellViewModel>& cells) {
                const auto now = Clock::now();
                const std::lock_guard lock(mutex);
                deliveredAt = now;
                latest = cells;
                ++deliveries;
                changed.notify_all();
            })
            .disposedBy(bag);
        // The event list follows the focus, as in the popover.
        model->focusedDateEventsObservable().subscribe([](const grid::FocusedDateEvents&) {}).disposedBy(bag);
        enabled.onNext(allCalendars());
    }

    // Selects the day, waits until the cells of its month, marked with the store's answer,
    // have come and returns how long after the selection they were delivered (the waiting
    // thread's wake-up and its comparison of the lists are not counted). Only the first visit
    // of a month learns what those cells hold (the store's answer, then a quiet spell with
    // nothing more delivered); later visits wait for exactly that list. A wait on "an answer came and the first cell is
    // right" alone also ends on the month's cells marked with the previous month's items, or misses its wake-up when
    // the store answers before the unmarked cells arrive.
    Clock::duration selectAndWait(TimePoint date) {
        const auto month = expected.find(date);
        if (month == expected.end()) {
            learn(date);
            return {};
        }
        const auto selectedAt = Clock::now();
        selected.onNext(date);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return latest && *latest == month->second; });
        return deliveredAt - selectedAt;
    }

    void learn(TimePoint date) {
        const int answered = service->answers + 1;
        selected.onNext(date);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return service->answers >= answered; });
        while (changed.wait_for(lock, std::chrono::milliseconds(300)) != std::cv_status::timeout) {
        }
        expected.emplace(date, *latest);
    }

    NotificationCenter center;
    std::shared_ptr<store::EventStore> store;
    std::shared_ptr<CountingService> service;
    Settings settings;
    rx::BehaviorSubject<std::string> search{std::string()};
    rx::PublishSubject<TimePoint> selected;
    rx::PublishSubject<std::optional<TimePoint>> hovered;
    rx::PublishSubject<std::vector<Text>> enabled;
    std::unique_ptr<CalendarViewModel> model;

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::vector<CalendarCellViewModel>> latest;
    std::size_t deliveries = 0;
    Clock::time_point deliveredAt;
    std::map<TimePoint, std::vector<CalendarCellViewModel>> expected;
    rx::DisposeBag bag;
};

std::size_t itemsOnGrid(const std::vector<CalendarCellViewModel>& cells) {
    std::size_t count = 0;
    for (const auto& cell : cells) {
        count += cell.events.size();
    }
    return count;
}

void gridMonthChange(benchmark::State& state) {
    Grid grid;
    // June 2024 (27 May to 7 July) and July 2024 (1 July to 11 August), Monday first.
    const TimePoint june = dayIn2024(6, 12);
    const TimePoint july = dayIn2024(7, 12);
    grid.selectAndWait(june);
    grid.selectAndWait(july);
    grid.selectAndWait(june);
    bool toJuly = true;
    const int queriesBefore = grid.service->queries;
    for (auto _ : state) {
        state.SetIterationTime(duration<double>(grid.selectAndWait(toJuly ? july : june)).count());
        toJuly = !toJuly;
    }
    state.counters["cellItems"] = static_cast<double>(itemsOnGrid(*grid.latest));
    state.counters["storeQueries"] =
        static_cast<double>(grid.service->queries - queriesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(gridMonthChange)->Unit(benchmark::kMillisecond)->UseManualTime();

void gridHoverChange(benchmark::State& state) {
    Grid grid;
    grid.selectAndWait(dayIn2024(6, 12));
    const int queriesBefore = grid.service->queries;
    const auto deliveriesBefore = grid.deliveries;
    bool first = true;
    for (auto _ : state) {
        // Delivered on this thread: the hover never waits for the store.
        grid.hovered.onNext(first ? dayIn2024(6, 10) : dayIn2024(6, 20));
        first = !first;
    }
    state.counters["storeQueries"] = grid.service->queries - queriesBefore;
    state.counters["cellLists"] =
        static_cast<double>(grid.deliveries - deliveriesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(gridHoverChange)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantor::bench
