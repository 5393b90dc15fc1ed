// The running application over the generated vdir (20 calendars of 1,000 items) plus one
// calendar with a meeting under way, an event two hours ahead and a reminder due in half an
// hour, so that both next items show and a row of the popover's list runs. It drives the
// application's library in this process on the offscreen platform, without a session bus
// (so the items live in the bar window), and reports:
// - start (entry of main, before the application object) to the main item painted with its
//   image;
// - a click on the main item to the popover painted, the first time and warm;
// - a click on the popover's next-month button to the event list painted with the new
//   month's rows, over several months (the list's rows are checked to be those of the
//   generated calendars, and the month title to change), and the main thread's processor
//   time over each change (less noisy than the wall time on a busy machine), and when the
//   changes ran, for a profile of them alone;
// - the wake-ups of the idle process over the given seconds (the context switches of all its
//   threads, getrusage), with the popover open and closed; while open, the popover's paints
//   and the widgets painted most; the same paints with the next event's details open;
// - the resident memory then, and how much of the heap is in use.
// Run: app_bench [idle seconds, default 30]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "bench/app/AppDriving.h"
#include "bench/support/GeneratedVdir.h"
#include "controls/Popover.h"
#include "events/view/EventListView.h"
#include "platform/statusbar/StatusItem.h"
#include "shell/app/AppDelegate.h"
#include "shell/app/MainViewController.h"
#include "shell/app/NextItemsController.h"
#include "shell/popover/view/PopoverContentView.h"

namespace {

using vantor::bench::click;
using vantor::bench::icalStamp;

using Clock = std::chrono::steady_clock;

// Voluntary and involuntary context switches of the whole process, threads that have ended
// included.
struct Switches {
    long voluntary = 0;
    long involuntary = 0;
};

Switches contextSwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// Each thread's name and voluntary context switches, by thread id.
std::map<std::string, std::pair<std::string, long>> threadSwitches() {
    std::map<std::string, std::pair<std::string, long>> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string key;
        std::string name;
        long value = 0;
        while (status >> key) {
            if (key == "Name:") status >> name;
            if (key == "voluntary_ctxt_switches:" && status >> value) break;
        }
        threads[task.path().filename().string()] = {name, value};
    }
    return threads;
}

// The processor time of the calling thread.
std::chrono::duration<double, std::milli> threadCpuTime() {
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

int threadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// A line of /proc/self/status in kB.
long statusKilobytes(const std::string& wanted) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            long value = 0;
            status >> value;
            return value;
        }
    }
    return -1;
}

void writeTodayCalendar(const std::filesystem::path& root) {
    using namespace std::chrono_literals;
    const auto folder = root / "account0" / "today";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "displayname") << "Today\n";
    std::ofstream(folder / "event.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Bench//EN\r\nBEGIN:VEVENT\r\nUID:bench-today-event\r\n"
           "DTSTAMP:20240101T000000Z\r\nDTSTART:"
        << icalStamp(2h) << "\r\nDTEND:" << icalStamp(3h)
        << "\r\nSUMMARY:Design review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::ofstream(folder / "running.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Bench//"
           "EN\r\nBEGIN:VEVENT\r\nUID:bench-today-running\r\n"
           "DTSTAMP:20240101T000000Z\r\nDTSTART:"
        << icalStamp(-10min) << "\r\nDTEND:" << icalStamp(20min)
        << "\r\nSUMMARY:Focus time\r\nDESCRIPTION:https://zoom.us/j/123456\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::ofstream(folder / "todo.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Bench//EN\r\nBEGIN:VTODO\r\nUID:bench-today-todo\r\n"
           "DTSTAMP:20240101T000000Z\r\nDUE:"
        << icalStamp(30min) << "\r\nSUMMARY:Send invoices\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// A widget as a person finds it: its class, name and, for a label, its text.
std::string describe(const QWidget& widget) {
    std::string text = widget.metaObject()->className();
    if (!widget.objectName().isEmpty()) {
        text += " " + widget.objectName().toStdString();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        text += " \"" + label->text().left(24).toStdString() + "\"";
    }
    return text;
}

// Records paint events: the main item's first paint with its image, the paints of the
// popover's window and, while a window name is given, the paints of that window by widget.
class PaintWatch final : public QObject {
public:
    std::optional<Clock::time_point> mainItemPainted;
    QWidget* mainItem = nullptr;
    std::optional<Clock::time_point> firstPopoverPaint;
    Clock::time_point lastPopoverPaint;
    QString countedWindow;
    std::map<std::string, int> counted; // by widget (class and text)
    QWidget* list = nullptr;            // the event list, whose paints are timed while set
    std::optional<Clock::time_point> firstListPaint;
    Clock::time_point lastListPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const QString className = QString::fromLatin1(widget->metaObject()->className());
        // The main item: a bar item showing an image and text, not a view of its own.
        if (!mainItemPainted && className.endsWith(QStringLiteral("BarItemWidget")) &&
            widget->findChild<QWidget*>() == nullptr && widget->sizeHint().width() > 40) {
            mainItemPainted = Clock::now();
            mainItem = widget;
        }
        if (widget->window()->objectName() == QStringLiteral("mainPopover")) {
            if (!firstPopoverPaint) {
                firstPopoverPaint = Clock::now();
            }
            lastPopoverPaint = Clock::now();
        }
        if (list != nullptr && (widget == list || list->isAncestorOf(widget))) {
            if (!firstListPaint) {
                firstListPaint = Clock::now();
            }
            lastListPaint = Clock::now();
        }
        if (!countedWindow.isEmpty() && widget->window()->objectName() == countedWindow) {
            ++counted[describe(*widget)];
        }
        return false;
    }
};

// Runs the main loop until the condition holds (looked at every millisecond) or the time is
// up; false on timeout.
template <class Condition>
bool runUntil(Condition condition, std::chrono::milliseconds limit) {
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// Runs the main loop, with nothing of the bench's own waking it, for the time.
void runFor(std::chrono::milliseconds time, Qt::TimerType precision = Qt::CoarseTimer) {
    QEventLoop loop;
    QTimer::singleShot(time, precision, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the main loop idle for the time and reports its wake-ups: those of each thread that
// woke, then the whole process's, under the title. The timer that ends the window wakes the
// main thread once itself; the window starts a fifth of a second after a whole second, where
// the application's clocks tick, and ends precisely (a coarse timer would move to a whole
// second), so that this wake-up is one of its own and is left out of the rate.
void reportIdleWakeups(const char* title, int seconds) {
    const auto sinceWholeSecond = std::chrono::system_clock::now().time_since_epoch() % std::chrono::seconds(1);
    runFor(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::milliseconds(1200) - sinceWholeSecond));
    const auto threadsBefore = threadSwitches();
    const Switches before = contextSwitches();
    runFor(std::chrono::seconds(seconds), Qt::PreciseTimer);
    const Switches after = contextSwitches();
    for (const auto& [id, thread] : threadSwitches()) {
        const auto earlier = threadsBefore.find(id);
        const long woke = thread.second - (earlier == threadsBefore.end() ? 0 : earlier->second.second);
        if (woke > 0) {
            std::printf("  thread %s (%s): %ld voluntary\n", id.c_str(), thread.first.c_str(), woke);
        }
    }
    const long voluntary = after.voluntary - before.voluntary;
    const long involuntary = after.involuntary - before.involuntary;
    std::printf("%s, idle %d s: %ld voluntary + %ld involuntary context switches over %d threads, one of them "
                "the end of the window (%.2f voluntary wake-ups a second without it)\n",
                title, seconds, voluntary, involuntary, threadCount(), double(voluntary - 1) / seconds);
}

// Reports the paints counted under the title over the seconds, and the widgets painted most.
void reportPaints(const char* title, const std::map<std::string, int>& counted, int seconds) {
    std::vector<std::pair<int, std::string>> painted;
    int total = 0;
    for (const auto& [widget, count] : counted) {
        painted.emplace_back(count, widget);
        total += count;
    }
    std::sort(painted.rbegin(), painted.rend());
    std::printf("%s, idle %d s: %d paints of %zu widgets (%.2f paints a second)\n", title, seconds, total,
                painted.size(), double(total) / seconds);
    for (std::size_t i = 0; i < std::min<std::size_t>(painted.size(), 5); ++i) {
        std::printf("  %d x %s\n", painted[i].first, painted[i].second.c_str());
    }
}

// The texts of the labels in a widget, for checking what the list shows.
std::vector<QString> labelTexts(const QWidget& widget) {
    std::vector<QString> texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.push_back(label->text());
        }
    }
    return texts;
}

// Clicks the open popover's next-month button several times, each once the last change has
// settled, and reports the time from the click to the event list's last paint of the change.
// Each month must show another title and rows from the generated calendars.
bool reportMonthChanges(vantor::shell::MainViewController& controller, PaintWatch& paints) {
    using namespace std::chrono_literals;
    QWidget* next = nullptr;
    QLabel* title = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QStringLiteral("nextMonthButton") && widget->isVisible()) {
            next = widget;
        } else if (widget->objectName() == QStringLiteral("titleLabel") && widget->isVisible()) {
            title = qobject_cast<QLabel*>(widget);
        }
    }
    if (next == nullptr || title == nullptr) {
        std::printf("the popover has no next-month button or title\n");
        return false;
    }
    vantor::EventListView* list = &controller.popoverContent().eventListView();
    int rebuilds = 0;
    const QMetaObject::Connection counting =
        QObject::connect(list, &vantor::EventListView::contentChanged, [&rebuilds] { ++rebuilds; });
    std::vector<double> changes;
    std::vector<double> mainThread;
    timespec windowStart{};
    ::clock_gettime(CLOCK_MONOTONIC, &windowStart);
    for (int month = 0; month < 8; ++month) {
        const QString titleBefore = title->text();
        rebuilds = 0;
        paints.list = list;
        paints.firstListPaint.reset();
        const auto clicked = Clock::now();
        const auto busyBefore = threadCpuTime();
        click(next);
        if (!runUntil([&] { return paints.firstListPaint.has_value() && title->text() != titleBefore; }, 5s)) {
            std::printf("the event list was not painted within 5 s of a month change\n");
            return false;
        }
        runFor(300ms); // the rest of the change's paints
        mainThread.push_back((threadCpuTime() - busyBefore).count());
        paints.list = nullptr;
        const auto texts = labelTexts(*list);
        const bool generatedRows = std::any_of(texts.begin(), texts.end(), [](const QString& text) {
            return text.startsWith(QStringLiteral("Event ")) && text.contains(QStringLiteral(" of calendar "));
        });
        if (!generatedRows) {
            std::printf("the list of %s shows no generated item\n", title->text().toUtf8().constData());
            return false;
        }
        changes.push_back(std::chrono::duration<double, std::milli>(paints.lastListPaint - clicked).count());
        std::printf(
            "  %s: %zu labels in the list, rows made %d times, painted after %.1f ms (main thread busy %.1f ms)\n",
            title->text().toUtf8().constData(), texts.size(), rebuilds, changes.back(), mainThread.back());
    }
    QObject::disconnect(counting);
    // For a profile of the changes alone: perf record -k CLOCK_MONOTONIC, then --time.
    timespec windowEnd{};
    ::clock_gettime(CLOCK_MONOTONIC, &windowEnd);
    std::printf("month changes from %ld.%06ld to %ld.%06ld s (CLOCK_MONOTONIC)\n",
                static_cast<long>(windowStart.tv_sec), windowStart.tv_nsec / 1000, static_cast<long>(windowEnd.tv_sec),
                windowEnd.tv_nsec / 1000);
    std::vector<double> sorted = changes;
    std::sort(sorted.begin(), sorted.end());
    std::printf("click on the next month to the list painted: median %.1f ms (min %.1f, max %.1f)\n",
                sorted[sorted.size() / 2], sorted.front(), sorted.back());
    std::sort(mainThread.begin(), mainThread.end());
    std::printf("main thread busy over a month change: median %.1f ms (min %.1f, max %.1f)\n",
                mainThread[mainThread.size() / 2], mainThread.front(), mainThread.back());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;

    // The calendars and a settings folder of the run's own, made before the clock starts.
    const auto& vdir = vantor::bench::sharedVdir();
    writeTodayCalendar(vdir.root());
    const auto config = vdir.folder() / "config";
    std::filesystem::create_directories(config / "vantor-calendar");
    std::ofstream(config / "vantor-calendar" / "settings.json") << "{\"show_event_status_item\": true}\n";
    ::setenv("VANTOR_CALENDAR_DIR", vdir.root().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    const auto start = Clock::now();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    PaintWatch paints;
    application.installEventFilter(&paints);
    vantor::shell::AppDelegate delegate(vantor::shell::AppDelegate::Options{});
    delegate.applicationDidFinishLaunching();
    const auto launched = Clock::now();
    if (!runUntil([&] { return paints.mainItemPainted.has_value(); }, 10s)) {
        std::printf("the main item was not painted within 10 s\n");
        return 1;
    }
    std::printf("start to main item painted: %.1f ms (launching done after %.1f ms)\n",
                std::chrono::duration<double, std::milli>(*paints.mainItemPainted - start).count(),
                std::chrono::duration<double, std::milli>(launched - start).count());

    // Clicks: the first popover, then warm ones, each closed and gone before the next.
    auto& controller = *delegate.viewController();
    std::vector<double> opens;
    const auto closePopover = [&] {
        controller.toggleMainPopover();
        // The bench runs nested loops, in which a closed popover's deferred deletion would wait
        // for a loop level that never comes: delivered here as the application's loop would.
        runUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return controller.popover() == nullptr;
            },
            2s);
        runFor(200ms);
    };
    for (int round = 0; round < 6; ++round) {
        paints.firstPopoverPaint.reset();
        const auto clicked = Clock::now();
        click(paints.mainItem);

        if (!runUntil([&] { return paints.firstPopoverPaint.has_value(); }, 5s)) {
            std::printf("the popover was not painted within 5 s (%s)\n",
                        controller.popover() != nullptr ? "it is open" : "none is open");
            return 1;
        }
        runFor(100ms); // the rest of the popover's first paint burst
        opens.push_back(std::chrono::duration<double, std::milli>(paints.lastPopoverPaint - clicked).count());
        closePopover();
    }
    std::vector<double> warm(opens.begin() + 1, opens.end());
    std::sort(warm.begin(), warm.end());
    std::printf("click to popover painted: first %.1f ms, warm median %.1f ms (min %.1f, max %.1f)\n", opens[0],
                warm[warm.size() / 2], warm.front(), warm.back());

    // Month changes in an open popover, which is then closed.
    click(paints.mainItem);
    if (!runUntil([&] { return controller.popover() != nullptr; }, 5s)) {
        std::printf("the popover did not open\n");
        return 1;
    }
    runFor(1s);
    if (!reportMonthChanges(controller, paints)) {
        return 1;
    }
    closePopover();

    // Idle with the popover open, once its opening has settled: nothing in it changes but
    // the progress of the item under way.
    click(paints.mainItem);
    if (!runUntil([&] { return controller.popover() != nullptr; }, 5s)) {
        std::printf("the popover did not open\n");
        return 1;
    }
    runFor(2s);
    paints.countedWindow = QStringLiteral("mainPopover");
    reportIdleWakeups("popover open", idleSeconds);
    paints.countedWindow.clear();
    reportPaints("popover open", paints.counted, idleSeconds);
    closePopover();

    // Idle with the next event's details open: the item under way, with its meeting link.
    vantor::statusbar::StatusItem& eventItem = controller.eventStatusItem();
    emit eventItem.leftClicked(eventItem.screenRect().center());
    if (!runUntil([&] { return controller.nextItems().details(eventItem) != nullptr; }, 5s)) {
        std::printf("the next event's details did not open\n");
        return 1;
    }
    runFor(2s);
    paints.counted.clear();
    paints.countedWindow = QStringLiteral("nextItemDetails");
    runFor(std::chrono::seconds(idleSeconds));
    paints.countedWindow.clear();
    reportPaints("next event's details open", paints.counted, idleSeconds);
    controller.nextItems().details(eventItem)->close();
    runUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return controller.nextItems().details(eventItem) == nullptr;
        },
        2s);

    // Idle: popover closed, both next items shown.
    runFor(3s);
    std::printf("next items shown: event %s, reminder %s\n", controller.eventStatusItem().isVisible() ? "yes" : "no",
                controller.reminderStatusItem().isVisible() ? "yes" : "no");
    reportIdleWakeups("popover closed", idleSeconds);
    const struct mallinfo2 heap = ::mallinfo2();
    std::printf("heap: %.1f MB in use, %.1f MB free in the allocator's arenas\n", heap.uordblks / 1048576.0,
                heap.fordblks / 1048576.0);
    std::printf("resident memory: %.1f MB (peak %.1f MB)\n", statusKilobytes("VmRSS:") / 1024.0,
                statusKilobytes("VmHWM:") / 1024.0);
    delegate.applicationWillTerminate();
    return 0;
}
