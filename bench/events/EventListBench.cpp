// A busy day of 50 items (participants, links, all-day items, reminders): the list model's
// items (target under 1 ms) and the row views ready to paint (target under 16 ms, one frame);
// and rows of items with texts of 100,000 characters.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "controls/Layout.h"
#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProvider.h"
#include "events/model/EventListViewModel.h"
#include "events/view/EventDetailsView.h"
#include "events/view/EventListView.h"
#include "events/view/EventView.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/rx/operators/Creation.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

class NoWorkspace final : public WorkspaceServiceProviding {
public:
    std::optional<Url> urlForApplication(const Url&) const override { return std::nullopt; }
    bool open(const Url&) override { return false; }
};

// Asked for nothing while the rows are built: the menus' actions only run when chosen.
class IdleCalendarService final : public CalendarServiceProviding {
public:
    rx::Observable<rx::Unit> changeObservable() const override { return rx::never<rx::Unit>(); }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::never<std::vector<CalendarModel>>();
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint, TimePoint, std::vector<Text>) const override {
        return rx::never<std::vector<EventModel>>();
    }
    rx::Observable<rx::Unit> completeReminder(Text) const override { return rx::never<rx::Unit>(); }
    rx::Observable<rx::Unit> rescheduleReminder(Text, TimePoint) const override { return rx::never<rx::Unit>(); }
    rx::Observable<rx::Unit> changeStatus(Text, TimePoint, EventStatus) const override { return rx::never<rx::Unit>(); }
};

class FixedSettings final : public EventListSettings {
public:
    rx::Observable<PopoverMaterial> popoverMaterial() const override { return rx::just(PopoverMaterial::popover); }
    rx::Observable<bool> showPastEvents() const override { return rx::just(true); }
};

struct BusyDay {
    BusyDay() :
          calendar(Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"})),
          morning(*calendar.dateBySettingTime(8, 0, 0, TimePoint(1'772'434'800'000ms))),
          scheduler(std::make_shared<rx::VirtualTimeScheduler>(morning + 2h)),
          dateProvider(std::make_shared<DateProvider>(
              calendar, [s = scheduler] { return std::chrono::time_point_cast<std::chrono::milliseconds>(s->now()); })),
          workspace(std::make_shared<NoWorkspace>()), settings(std::make_shared<FixedSettings>()) {
        const TimePoint midnight = calendar.startOfDay(morning);
        for (int i = 0; i < 50; ++i) {
            EventModel event;
            event.id = "item" + std::to_string(i);
            event.title = "Busy day item number " + std::to_string(i);
            event.calendar = {"c" + std::to_string(i % 3), "local", "Cal", Color::rgba(0.1 * (i % 3), 0.4, 0.7)};
            if (i % 10 == 0) {
                event.isAllDay = true;
                event.start = midnight;
                event.end = midnight + 24h;
            } else {
                event.start = morning + i * 13min;
                event.end = event.start + 25min;
            }
            if (i % 7 == 0) {
                event.type = EventType::reminder();
                event.end = *calendar.dateBySettingTime(23, 59, 59, event.start);
            } else {
                event.type = EventType::event(i % 4 == 0 ? EventStatus::pending : EventStatus::accepted);
            }
            if (i % 3 == 0) event.url = Url::parse("https://meet.google.com/abc-defg-hij");
            if (i % 5 == 0) event.location = Text("Room " + std::to_string(i));
            if (i % 2 == 0) event.notes = Text("Agenda\nhttps://example.org/doc/" + std::to_string(i));
            for (int p = 0; p < i % 6; ++p) {
                event.participants.push_back({"Person " + std::to_string(p), EventStatus::accepted, p == 0, false});
            }
            events.push_back(std::move(event));
        }
        model = std::make_shared<EventListViewModel>(focused.asObservable(), isShowingDetails, dateProvider,
                                                     calendarService, workspace, settings, scheduler);
    }

    Calendar calendar;
    TimePoint morning;
    std::shared_ptr<rx::VirtualTimeScheduler> scheduler;
    std::shared_ptr<const DateProvider> dateProvider;
    std::shared_ptr<NoWorkspace> workspace;
    std::shared_ptr<IdleCalendarService> calendarService = std::make_shared<IdleCalendarService>();
    std::shared_ptr<FixedSettings> settings;
    rx::BehaviorSubject<bool> isShowingDetails{false};
    rx::PublishSubject<FocusedDay> focused;
    std::vector<EventModel> events;
    std::shared_ptr<EventListViewModel> model;
};

void BM_ListModelItems(benchmark::State& state) {
    BusyDay day;
    for (auto _ : state) {
        auto items = day.model->items(day.events, day.morning, true);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_ListModelItems)->Unit(benchmark::kMicrosecond);

void BM_RowsReadyToPaint(benchmark::State& state) {
    BusyDay day;
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    auto* list = new EventListView(day.model);
    column->addWidget(list);
    panel.setFixedWidth(300);
    panel.show();
    const auto items = day.model->items(day.events, day.morning, true);
    for (auto _ : state) {
        controls::replaceArrangedSubviews(list->contentStack(), list->listItemViews(items));
        // What the event loop does before it paints: layout requests, showing and polishing
        // the new rows. Without it the posted events of every round pile up, and each
        // widget's destruction searches that growing queue.
        QCoreApplication::sendPostedEvents();
        const int height = panel.heightForWidth(300);
        panel.setFixedHeight(height > 0 ? height : panel.sizeHint().height());
        column->activate();
        QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&frame);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RowsReadyToPaint)->Unit(benchmark::kMillisecond);

// Items whose title, location and participant's name are 100,000 characters each (one with
// spaces, one a single word, one of right-to-left script): the rows ready to paint and the
// details popover laid out. Each view lays out only what it can show, so this stays near the
// busy day's figure; laying the whole texts out took many seconds. The run fails when a row
// or the popover grows past what a screen shows.
void BM_RowsWithHugeTexts(benchmark::State& state) {
    BusyDay day;
    std::vector<EventModel> events;
    const std::vector<std::string> huge{[] {
                                            std::string words;
                                            while (words.size() < 100'000)
                                                words += "lorem ipsum ";
                                            return words;
                                        }(),
                                        std::string(100'000, 'x'),
                                        [] {
                                            std::string hebrew;
                                            while (hebrew.size() < 100'000)
                                                hebrew += "\u05E9\u05DC\u05D5\u05DD ";
                                            return hebrew;
                                        }()};
    for (std::size_t i = 0; i < huge.size(); ++i) {
        EventModel event = day.events[1 + i];
        event.title = Text(huge[i]);
        event.location = Text(huge[i]);
        event.participants = {{Text(huge[i]), EventStatus::accepted, true, false}};
        events.push_back(std::move(event));
    }
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    auto* list = new EventListView(day.model);
    column->addWidget(list);
    panel.setFixedWidth(300);
    panel.show();
    const auto items = day.model->items(events, day.morning, true);
    constexpr int tallestSensible = 4'000;
    for (auto _ : state) {
        controls::replaceArrangedSubviews(list->contentStack(), list->listItemViews(items));
        QCoreApplication::sendPostedEvents();
        const int forWidth = panel.heightForWidth(300);
        panel.setFixedHeight(forWidth > 0 ? forWidth : panel.sizeHint().height());
        column->activate();
        QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&frame);
        benchmark::DoNotOptimize(frame);
        // As the popover sizes the list: the height its rows need at the width.
        const int height = list->preferredHeight(300);
        std::vector<eventviews::EventView*> rows;
        for (int i = 0; i < list->contentStack().count(); ++i) {
            if (auto* row = qobject_cast<eventviews::EventView*>(list->contentStack().itemAt(i)->widget())) {
                rows.push_back(row);
            }
        }
        eventviews::EventDetailsView details(rows.front()->viewModel().makeDetailsViewModel());
        const QSize hint = details.sizeHint();
        details.resize(hint);
        QImage popover(hint, QImage::Format_ARGB32_Premultiplied);
        details.render(&popover);
        benchmark::DoNotOptimize(popover);
        if (rows.size() != huge.size() || height <= 0 || height > tallestSensible || hint.width() > 400 ||
            hint.height() <= 0) {
            const std::string why = std::to_string(rows.size()) + " rows, list " + std::to_string(height) +
                                    " high, details " + std::to_string(hint.width()) + "x" +
                                    std::to_string(hint.height());
            state.SkipWithError(("the rows or the details grew past what a screen shows: " + why).c_str());
            break;
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RowsWithHugeTexts)->Unit(benchmark::kMillisecond);

// An idle list (another day, nothing in progress) with every row's streams bound: the
// number of timers waiting is reported; it is 0.
void BM_IdleListTimers(benchmark::State& state) {
    BusyDay day;
    std::vector<std::vector<EventListItem>> lists;
    const auto subscription =
        day.model->viewModels().subscribe([&lists](const auto& items) { lists.push_back(items); });
    std::vector<EventModel> tomorrow = day.events;
    for (auto& event : tomorrow) {
        event.start += 24h;
        event.end += 24h;
    }
    day.focused.onNext(FocusedDay{day.morning + 24h, EventList(tomorrow)});
    rx::DisposeBag bag;
    for (const auto& item : lists.back()) {
        if (const auto* row = std::get_if<eventlist::Event>(&item)) {
            row->viewModel->isFaded.subscribe([](bool) {}).disposedBy(bag);
            row->viewModel->progress.subscribe([](const std::optional<double>&) {}).disposedBy(bag);
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(day.scheduler->pendingCount());
    }
    state.counters["waiting_timers"] = static_cast<double>(day.scheduler->pendingCount());
    subscription.dispose();
}
BENCHMARK(BM_IdleListTimers);

} // namespace
} // namespace vantor

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
