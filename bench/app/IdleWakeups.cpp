// The wake-ups and the processor time of the real program left alone with both next items
// shown (an event in a few hours and a reminder due within the day), on the desktop bench
// (Xvfb, a private bus, xfwm4, xfce4-panel): the context switches of all the program's
// threads as the kernel counts them, and the time they ran, over the given seconds. Three
// items must stand in the panel through the whole window, or the run fails.
// Run: idle_wakeups <path of vantor-calendar> [seconds, default 60]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/desktopbench/DesktopBench.h"

namespace {

using namespace std::chrono_literals;
using vantor::tests::DesktopBench;

struct Counters {
    long switches = 0;
    long long runNanoseconds = 0;
};

// Context switches and time on a processor of each thread of the process, by thread id.
std::map<QString, Counters> counters(qint64 pid) {
    std::map<QString, Counters> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Counters& total = threads[task];
        std::ifstream status(tasks.filePath(task + QStringLiteral("/status")).toStdString());
        std::string key;
        long value = 0;
        while (status >> key) {
            if ((key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") && status >> value) {
                total.switches += value;
            }
        }
        std::ifstream schedstat(tasks.filePath(task + QStringLiteral("/schedstat")).toStdString());
        long long ran = 0;
        if (schedstat >> ran) total.runNanoseconds += ran;
    }
    return threads;
}

// What the threads did between the two readings: a thread that came since counts whole;
// one that ended in between took what it did after the first reading with it (a thread of
// the background pool ends after ten idle seconds, having woken once for that).
Counters difference(const std::map<QString, Counters>& before, const std::map<QString, Counters>& after) {
    Counters total;
    for (const auto& [task, now] : after) {
        const auto earlier = before.find(task);
        const Counters then = earlier != before.end() ? earlier->second : Counters{};
        total.switches += now.switches - then.switches;
        total.runNanoseconds += now.runNanoseconds - then.runNanoseconds;
    }
    return total;
}

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

std::string icsTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toStdString(); }

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // this process only drives the bench
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: idle_wakeups <vantor-calendar> [seconds]\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;

    DesktopBench bench;
    QTemporaryDir calendars;
    const QString folder = calendars.path() + QStringLiteral("/work");
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTime();
    std::ofstream(folder.toStdString() + "/items.ics")
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
        << "BEGIN:VEVENT\r\nUID:meeting-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" << icsTime(now.addSecs(3 * 3600))
        << "\r\nDTEND:" << icsTime(now.addSecs(4 * 3600)) << "\r\nSUMMARY:Team meeting\r\nEND:VEVENT\r\n"
        << "BEGIN:VTODO\r\nUID:todo-1\r\nDTSTAMP:20260101T000000Z\r\nDUE:" << icsTime(now.addSecs(2 * 3600 + 600))
        << "\r\nSUMMARY:Pay rent\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

    // The next items are off by default: a settings folder of the run's own turns them on.
    const QString config = calendars.path() + QStringLiteral("/config");
    QDir().mkpath(config + QStringLiteral("/vantor-calendar"));
    std::ofstream((config + QStringLiteral("/vantor-calendar/settings.json")).toStdString())
        << "{\"show_event_status_item\": true}\n";

    QProcess& app = bench.start(QStringLiteral("env"), {QStringLiteral("VANTOR_CALENDAR_DIR=") + calendars.path(),
                                                        QStringLiteral("XDG_CONFIG_HOME=") + config, program});
    if (!waitFor([&] { return bench.registeredStatusNotifierItems().size() == 3; })) {
        std::fprintf(stderr, "the panel never held the main item and both next items (it holds %lld)\n",
                     static_cast<long long>(bench.registeredStatusNotifierItems().size()));
        return 1;
    }
    bench.xdotool({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("500")});
    bench.stillScreenshot();
    std::this_thread::sleep_for(3s);
    const auto before = counters(app.processId());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Counters done = difference(before, counters(app.processId()));
    if (bench.registeredStatusNotifierItems().size() != 3) {
        std::fprintf(stderr, "a next item went away while it was measured\n");
        return 1;
    }
    const double wakeups = static_cast<double>(done.switches) / seconds;
    const double cpu = 100.0 * static_cast<double>(done.runNanoseconds) / (seconds * 1e9);
    std::printf("idle, both next items shown, %d s: %.2f wake-ups/s, %.3f %% of one processor\n", seconds, wakeups,
                cpu);
    return 0;
}
