// The wake-ups of the real program with its popover open and the pointer still, and with it
// closed, on the desktop bench (Xvfb, a private bus, xfwm4, xfce4-panel): the context switches
// of all the program's threads as the kernel counts them, over the given seconds each. The
// popover must be open through the whole first window and closed through the second, or the
// run fails: a quiet program whose popover closed proves nothing.
// Run: popover_wakeups <path of vantor-calendar> [seconds, default 10]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/desktopbench/DesktopBench.h"

namespace {

using namespace std::chrono_literals;
using vantor::tests::DesktopBench;

// Voluntary and involuntary context switches of each thread of the process, by thread id.
std::map<QString, long> contextSwitches(qint64 pid) {
    std::map<QString, long> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream status(tasks.filePath(task + QStringLiteral("/status")).toStdString());
        std::string key;
        long value = 0;
        while (status >> key) {
            if ((key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") && status >> value) {
                threads[task] += value;
            }
        }
    }
    return threads;
}

// Whether a window of the program stands below the panel: the popover.
bool popoverShown(const DesktopBench& bench) {
    QString ids;
    try {
        ids = bench.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                             QStringLiteral("vantor-calendar")});
    } catch (const std::exception&) {
        return false;
    }
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString shell = bench.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        if (shell.contains(QStringLiteral("HEIGHT=")) &&
            shell.section(QStringLiteral("HEIGHT="), 1).section(QLatin1Char('\n'), 0, 0).toInt() > 100) {
            return true;
        }
    }
    return false;
}

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// A thread that came since the first reading counts whole; one that ended in between took
// what it did after it with it (a thread of the background pool ends after ten idle seconds).
double wakeupsPerSecond(qint64 pid, int seconds) {
    const auto before = contextSwitches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    long switches = 0;
    for (const auto& [task, now] : contextSwitches(pid)) {
        const auto earlier = before.find(task);
        switches += now - (earlier != before.end() ? earlier->second : 0);
    }
    return static_cast<double>(switches) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // this process only reads the bench's screenshots
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: popover_wakeups <vantor-calendar> [seconds]\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;

    DesktopBench bench;
    QTemporaryDir calendars;
    const QString folder = calendars.path() + QStringLiteral("/work");
    QDir().mkpath(folder);
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    std::ofstream(folder.toStdString() + "/meeting.ics")
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:meeting-1\r\n"
        << "DTSTAMP:" << today << "T080000Z\r\nDTSTART:" << today << "T233000\r\nDTEND:" << today
        << "T235500\r\nSUMMARY:Team meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

    const QImage before = bench.stillScreenshot();
    QProcess& app =
        bench.start(QStringLiteral("env"), {QStringLiteral("VANTOR_CALENDAR_DIR=") + calendars.path(), program});
    const std::optional<QRect> item = bench.newTrayItems(before);
    if (!item) {
        std::fprintf(stderr, "the main item never appeared in the panel\n");
        return 1;
    }
    bench.click(item->center());
    if (!waitFor([&] { return popoverShown(bench); })) {
        std::fprintf(stderr, "no popover after a click on the item\n");
        return 1;
    }
    // The pointer rests on the desktop, away from every window; the screen settles first.
    bench.xdotool({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("500")});
    bench.stillScreenshot();
    std::this_thread::sleep_for(2s);
    const double open = wakeupsPerSecond(app.processId(), seconds);
    if (!popoverShown(bench)) {
        std::fprintf(stderr, "the popover closed while it was measured\n");
        return 1;
    }
    bench.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    bench.click(QPoint(600, 500));
    if (!waitFor([&] { return !popoverShown(bench); })) {
        std::fprintf(stderr, "the popover did not close\n");
        return 1;
    }
    std::this_thread::sleep_for(2s);
    const double closed = wakeupsPerSecond(app.processId(), seconds);
    std::printf("popover open, pointer still: %.1f wake-ups/s\npopover closed:              %.1f wake-ups/s\n", open,
                closed);
    return 0;
}
