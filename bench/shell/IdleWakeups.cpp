// Counts the wake-ups of an idle process that shows both next items (an event and a reminder
// counting down) for 30 s on the real main loop: the context switches of all its threads, as
// the kernel reports them. Run by hand: shell_idle_wakeups [seconds].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QTimer>

#include "core/dates/DateProvider.h"
#include "core/streams/SecondTicks.h"
#include "platform/rx/qt/MainScheduler.h"
#include "platform/settingsstore/SettingsStore.h"
#include "shell/next/view/NextEventView.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Voluntary and involuntary context switches of every thread of this process.
std::pair<long, long> contextSwitches() {
    long voluntary = 0;
    long involuntary = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string key;
        long value = 0;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" && status >> value) voluntary += value;
            if (key == "nonvoluntary_ctxt_switches:" && status >> value) involuntary += value;
        }
    }
    return {voluntary, involuntary};
}

} // namespace

int main(int argc, char** argv) {
    using namespace vantor;
    using namespace std::chrono_literals;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    QApplication app(argc, argv);
    auto main = rx::MainScheduler::instance();
    auto dates = std::make_shared<DateProvider>(Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"}));
    const TimePoint now = dates->now();

    auto service = std::make_shared<testing::FakeItemService>();
    EventModel event;
    event.id = "event";
    event.title = "Design review";
    event.start = now + 2h;
    event.end = now + 3h;
    event.type = EventType::event(EventStatus::accepted);
    event.calendar = CalendarModel{"work", "account", "Work", Color::rgba(0, 0, 1)};
    EventModel reminder = event;
    reminder.id = "reminder";
    reminder.title = "Send invoices";
    reminder.type = EventType::reminder();
    reminder.start = now + 30min;
    reminder.end = now + 20h;
    service->items = {event, reminder};

    auto screens = std::make_shared<testing::FakeScreens>();
    testing::FakeItemSettings settings;
    rx::BehaviorSubject<std::vector<Text>> ids{{"work"}};
    test::TemporaryFolder folder;
    const StatusItemPositions positions(std::make_shared<SettingsStore>(folder.path() / "settings.json"));
    const auto secondTicks = wholeSecondTicks(main);
    NextEventViewModel eventModel(NextEventType::event, positions, settings, ids.asObservable(), dates, service,
                                  screens, rx::Observable<rx::Unit>(), secondTicks);
    NextEventViewModel reminderModel(NextEventType::reminder, positions, settings, ids.asObservable(), dates, service,
                                     screens, rx::Observable<rx::Unit>(), secondTicks);
    NextEventView eventView(eventModel);
    NextEventView reminderView(reminderModel);
    screens->screens.onNext(Screen{});
    eventView.show();
    reminderView.show();

    // Let start-up settle, then count over the idle period.
    std::pair<long, long> start;
    QTimer::singleShot(2000, [&] { start = contextSwitches(); });
    QTimer::singleShot(2000 + seconds * 1000, [&] {
        const auto end = contextSwitches();
        const long voluntary = end.first - start.first;
        const long involuntary = end.second - start.second;
        std::printf("idle %d s with both next items: %ld voluntary + %ld involuntary context switches "
                    "(%.2f wake-ups a second)\n",
                    seconds, voluntary, involuntary, double(voluntary + involuntary) / seconds);
        app.quit();
    });
    return app.exec();
}
