// The once-a-second work of a next item over a busy 48 hours (500 candidates), and the main
// status item's image: composing and rasterising it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <QGuiApplication>

#include "core/streams/SecondTicks.h"
#include "platform/settingsstore/SettingsStore.h"
#include "shell/next/model/NextEventViewModel.h"
#include "shell/next/model/NextItemChoice.h"
#include "shell/status/model/StatusItemViewModel.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using testing::berlin;

// 500 timed events over two days; all but the last have ended by 20:00 on the first day, so
// each evaluation walks the whole list before it finds the one that qualifies.
std::vector<EventModel> busyWindow() {
    std::vector<EventModel> items;
    for (int i = 0; i < 500; ++i) {
        EventModel e;
        e.id = "event-" + std::to_string(i);
        e.start = berlin(10, 0, 0) + i * 2min;
        e.end = e.start + 1min;
        e.title = "Planning session " + std::to_string(i);
        e.type = EventType::event(i % 7 == 0 ? EventStatus::maybe : EventStatus::accepted);
        e.calendar = CalendarModel{"work", "account", "Work", Color::rgba(0, 0, 1)};
        items.push_back(std::move(e));
    }
    items.back().start = berlin(10, 21, 0);
    items.back().end = berlin(10, 22, 0);
    return items;
}

void BM_FindNextEventOver500Candidates(benchmark::State& state) {
    const auto candidates = filterNextItemCandidates(busyWindow(), {});
    const TimePoint now = berlin(10, 20, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(findNextEvent(candidates, NextEventType::event, 6, now));
    }
}
BENCHMARK(BM_FindNextEventOver500Candidates);

// One tick of the model: choose, derive, format the countdown. Reports the store queries made
// per tick (expected 0).
void BM_NextItemTickOver500Candidates(benchmark::State& state) {
    auto main = std::make_shared<rx::VirtualTimeScheduler>(testing::virtualTime(berlin(10, 20, 0)));
    auto service = std::make_shared<testing::FakeItemService>();
    service->items = busyWindow();
    auto screens = std::make_shared<testing::FakeScreens>();
    testing::FakeItemSettings settings;
    rx::BehaviorSubject<std::vector<Text>> ids{{"work"}};
    test::TemporaryFolder folder;
    const StatusItemPositions positions(std::make_shared<SettingsStore>(folder.path() / "settings.json"));
    NextEventViewModel model(NextEventType::event, positions, settings, ids.asObservable(), testing::pinnedDates(main),
                             service, screens, rx::Observable<rx::Unit>(), wholeSecondTicks(main));
    testing::Recorder time(model.time());
    testing::Recorder title(model.title());
    screens->screens.onNext(Screen{});
    const auto queriesBefore = service->queries.size();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        main->advanceBy(1s);
        ++ticks;
    }
    state.counters["store_queries_per_tick"] =
        double(service->queries.size() - queriesBefore) / double(std::max<std::int64_t>(ticks, 1));
}
// An hour of ticks, 20:00 to 21:00, during which the last candidate is ahead and chosen.
BENCHMARK(BM_NextItemTickOver500Candidates)->Iterations(3600);

void ensureApp() {
    static int argc = 1;
    static char name[] = "bench_shell";
    static char* argv[] = {name, nullptr};
    static const QGuiApplication app(argc, argv);
}

// Composing the image from icons and text, then rasterising it at the scale of a HiDPI bar.
void BM_MainItemImage(benchmark::State& state) {
    ensureApp();
    const bool background = state.range(0) != 0;
    auto main = std::make_shared<rx::VirtualTimeScheduler>(testing::virtualTime(berlin(10, 9, 30)));
    auto dates = testing::pinnedDates(main);
    testing::FakeItemSettings settings;
    settings.iconStyle.onNext(StatusItemIconStyle::dayOfWeek);
    auto service = std::make_shared<testing::FakeItemService>();
    rx::PublishSubject<rx::Unit> refresh;
    rx::BehaviorSubject<std::vector<Text>> ids{{"b"}};
    NotificationCenter center;
    StatusItemViewModel model(refresh.asObservable(), ids.asObservable(), settings, dates,
                              std::make_shared<testing::FakeScreens>(), service, center, main, wholeSecondTicks(main),
                              {});
    testing::Recorder icons(model.iconsAndText());
    DateTextWidth width;
    for (auto _ : state) {
        const auto& value = icons.last();
        const double w = width.next(value.text, measureStatusItemText(value.text, background), "E d MMM yyyy");
        const QImage image = composeStatusItemImage(value, background, w).render(2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MainItemImage)->Arg(0)->Arg(1)->ArgName("background")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantor
