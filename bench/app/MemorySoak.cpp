// Whether the running application's memory stays flat over long use: it drives the
// application's library in this process (on the offscreen platform, without a session bus)
// over the generated vdir (20 calendars of 1,000 items over 2024) and measures the resident
// memory (VmRSS) and the heap in use (mallinfo2) before and after each of three soaks, each
// begun once a first pass has warmed the caches:
// - month changes in the open popover: 36 months back from today and forward again, then
//   as many changes more over the same months (each change waits for the new title and the
//   list's new rows);
// - today's events changing on disk with the popover closed: 50 files of events starting
//   within the next hours, rewritten by another process (replaced by a rename, written in
//   place, deleted and made again) a number of times a second, so that the next items change
//   their choice, title, countdown and menu;
// - popover openings: open, painted, closed and gone.
// A soak whose heap in use grows by 1 MB or more fails the run (exit 1), and so does a growth
// of the resident memory by as much over the churn or the openings.
// Run: memory_soak [--month-changes N] [--openings N] [--churn-seconds S] [--churn-rate R]
// The defaults are the long soak (504 changes, 1,000 openings, 600 s at 50 a second);
// `--short` is the one the tests run (216 changes, 200 openings, 60 s at 50 a second). The
// month changes are whole round trips (72 changes each), so that the soak ends on the month it
// began at: the store keeps the expanded items of the months near the shown one, and ending
// elsewhere would weigh other months' items against the first.
// `--leave-at-once` ends the process without taking the application down, so that a heap
// profiler (heaptrack) reports what the application still holds as leaked: two profiles of
// different lengths, compared (heaptrack_print -d), show where it grows.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
#include "shell/app/AppDelegate.h"
#include "shell/app/MainViewController.h"
#include "shell/popover/view/PopoverContentView.h"

namespace {

using vantor::bench::click;
using vantor::bench::icalStamp;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double limitMegabytes = 1.0;
constexpr int churnFiles = 50;
constexpr int churnVariants = 8;
constexpr int monthsAway = 36;

struct Options {
    int monthChanges = 504;
    int openings = 1000;
    int churnSeconds = 600;
    int churnRate = 50;
    bool leaveAtOnce = false; // for a heap profile: what is still held is reported as leaked
};

struct Memory {
    double resident = 0;  // MB
    double heapInUse = 0; // MB
};

// Deferred deletions are delivered as the application's own loop would: the soak runs
// nested loops, in which a closed popover's deletion would otherwise wait for a level that
// never comes.
void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void runFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
    flushDeletions();
}

bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        QEventLoop loop;
        QTimer::singleShot(2ms, &loop, &QEventLoop::quit);
        loop.exec();
        flushDeletions();
    }
    return true;
}

Memory measure() {
    // The application settles first: timers that were due run, deletions land.
    runFor(1500ms);
    Memory memory;
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            memory.resident = kilobytes / 1024.0;
        }
    }
    memory.heapInUse = static_cast<double>(::mallinfo2().uordblks) / 1048576.0;
    return memory;
}

// Reports a soak's growth; false when the heap in use, or the resident memory where it is
// checked, grew by the limit or more.
bool report(const char* soak, const Memory& before, const Memory& after, bool checkResident = true) {
    const double resident = after.resident - before.resident;
    const double heap = after.heapInUse - before.heapInUse;
    const bool flat = (!checkResident || resident < limitMegabytes) && heap < limitMegabytes;
    std::printf("%s: resident %.1f -> %.1f MB (%+.2f), heap in use %.1f -> %.1f MB (%+.2f): %s\n", soak,
                before.resident, after.resident, resident, before.heapInUse, after.heapInUse, heap,
                flat ? "flat" : "GROWS");
    std::fflush(stdout);
    return flat;
}

template <class W>
W* visibleChild(const char* name) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
            if (auto* found = qobject_cast<W*>(widget)) return found;
        }
    }
    return nullptr;
}

bool openPopover(vantor::shell::MainViewController& controller) {
    if (controller.popover() == nullptr) controller.toggleMainPopover();
    return runUntil([&] { return controller.popover() != nullptr && controller.popover()->isVisible(); }, 5s);
}

bool closePopover(vantor::shell::MainViewController& controller) {
    if (controller.popover() != nullptr) controller.toggleMainPopover();
    return runUntil([&] { return controller.popover() == nullptr; }, 5s);
}

// One month change by the header's button: the title must change, and the list's rows are
// made again unless the new focused day shows the same.
bool changeMonth(vantor::shell::MainViewController& controller, const char* button) {
    auto* title = visibleChild<QLabel>("titleLabel");
    auto* arrow = visibleChild<QWidget>(button);
    if (title == nullptr || arrow == nullptr) {
        std::printf("the popover has no %s or title\n", button);
        return false;
    }
    bool rebuilt = false;
    const auto counting = QObject::connect(&controller.popoverContent().eventListView(),
                                           &vantor::EventListView::contentChanged, [&] { rebuilt = true; });
    const QString before = title->text();
    click(arrow);
    const bool changed = runUntil([&] { return title->text() != before; }, 5s);
    runUntil([&] { return rebuilt; }, 150ms);
    QObject::disconnect(counting);
    if (!changed) std::printf("the month title stayed %s\n", before.toUtf8().constData());
    return changed;
}

// The months from today back and forth again: one pass of 2 × 36 changes.
bool browse(vantor::shell::MainViewController& controller, int changes) {
    for (int done = 0; done < changes; ++done) {
        const bool back = (done % (2 * monthsAway)) < monthsAway;
        if (!changeMonth(controller, back ? "previousMonthButton" : "nextMonthButton")) return false;
    }
    return true;
}

// The contents the other process writes: for each file, several versions of an event that
// starts within the next hours, with another title and time each.
std::vector<std::vector<std::string>> churnContents() {
    std::vector<std::vector<std::string>> contents(churnFiles);
    for (int file = 0; file < churnFiles; ++file) {
        for (int variant = 0; variant < churnVariants; ++variant) {
            const auto start = std::chrono::minutes(20 + (file * 7 + variant * 13) % 180);
            contents[file].push_back(
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Soak//EN\r\nBEGIN:VEVENT\r\nUID:soak-" +
                std::to_string(file) + "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:" + icalStamp(start) +
                "\r\nDTEND:" + icalStamp(start + std::chrono::minutes(45)) + "\r\nSUMMARY:Churned meeting " +
                std::to_string(file) + " version " + std::to_string(variant) +
                " with a title long enough to be shortened\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        }
    }
    return contents;
}

bool writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The other program: forked, it only opens, writes, renames and deletes (calls that are safe
// after a fork of a process with threads) until it is ended. Its paths and contents are made
// before the fork.
pid_t startChurn(const std::filesystem::path& folder, int rate) {
    const auto contents = churnContents();
    std::vector<std::string> paths;
    std::vector<std::string> temporaries;
    for (int file = 0; file < churnFiles; ++file) {
        paths.push_back((folder / ("churn-" + std::to_string(file) + ".ics")).string());
        temporaries.push_back((folder / (".churn-" + std::to_string(file) + ".tmp")).string());
    }
    const long pause = 1000000000L / rate;
    const pid_t child = ::fork();
    if (child != 0) return child;
    for (long step = 0;; ++step) {
        const auto file = static_cast<std::size_t>(step % churnFiles);
        const long round = step / churnFiles;
        const std::string& text = contents[file][static_cast<std::size_t>(round % churnVariants)];
        switch (round % 3) {
        case 0: { // replaced whole, by a rename over it
            const int out = ::open(temporaries[file].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                writeAll(out, text);
                ::close(out);
                ::rename(temporaries[file].c_str(), paths[file].c_str());
            }
            break;
        }
        case 1: { // written in place
            const int out = ::open(paths[file].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                writeAll(out, text);
                ::close(out);
            }
            break;
        }
        default: // deleted; the next round makes it again
            ::unlink(paths[file].c_str());
        }
        const timespec wait{0, pause};
        ::nanosleep(&wait, nullptr);
    }
}

void stopChurn(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const auto value = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (name == "--short") {
            options = Options{216, 200, 60, 50};
        } else if (name == "--leave-at-once") {
            options.leaveAtOnce = true;
        } else if (name == "--month-changes") {
            options.monthChanges = value();
        } else if (name == "--openings") {
            options.openings = value();
        } else if (name == "--churn-seconds") {
            options.churnSeconds = value();
        } else if (name == "--churn-rate") {
            options.churnRate = std::max(1, value());
        } else {
            std::fprintf(stderr, "unknown argument %s\n", name.c_str());
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const auto& vdir = vantor::bench::sharedVdir();
    const auto churnFolder = vdir.root() / "account0" / "churn";
    std::filesystem::create_directories(churnFolder);
    const auto config = vdir.folder() / "config";
    std::filesystem::create_directories(config / "vantor-calendar");
    std::ofstream(config / "vantor-calendar" / "settings.json") << "{\"show_event_status_item\": true}\n";
    ::setenv("VANTOR_CALENDAR_DIR", vdir.root().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vantor::shell::AppDelegate delegate(vantor::shell::AppDelegate::Options{});
    delegate.applicationDidFinishLaunching();
    auto& controller = *delegate.viewController();
    runFor(3s);
    bool flat = true;

    if (options.monthChanges > 0) {
        if (!openPopover(controller) || !browse(controller, 2 * monthsAway)) return 1;
        const Memory before = measure();
        const auto started = Clock::now();
        // Pass by pass, so that a growth shows as a trend.
        for (int done = 0; done < options.monthChanges;) {
            const int pass = std::min(2 * monthsAway, options.monthChanges - done);
            if (!browse(controller, pass)) return 1;
            done += pass;
            if (done < options.monthChanges) {
                const Memory now = measure();
                std::printf("  after %d changes: resident %.1f MB, heap in use %.1f MB\n", done, now.resident,
                            now.heapInUse);
            }
        }
        const Memory after = measure();
        char title[96];
        std::snprintf(title, sizeof title, "%d month changes (%.0f s)", options.monthChanges,
                      std::chrono::duration<double>(Clock::now() - started).count());
        // Over month changes the resident memory follows the store's caches of expanded
        // windows, which are given back on their own schedule: it moves by megabytes either
        // way from pass to pass, so only the heap in use is checked here.
        flat = report(title, before, after, false) && flat;
        if (!closePopover(controller)) return 1;
    }

    if (options.churnSeconds > 0) {
        const pid_t churn = startChurn(churnFolder, options.churnRate);
        const int warmUp = std::max(10, options.churnSeconds / 10);
        runFor(std::chrono::seconds(warmUp));
        const Memory before = measure();
        runFor(std::chrono::seconds(options.churnSeconds));
        stopChurn(churn);
        const bool shown = controller.eventStatusItem().isVisible();
        const Memory after = measure();
        char title[96];
        std::snprintf(title, sizeof title, "today's events changed %d times a second for %d s", options.churnRate,
                      options.churnSeconds);
        flat = report(title, before, after) && flat;
        if (!shown) {
            std::printf("the next event was not shown through the churn\n");
            flat = false;
        }
    }

    if (options.openings > 0) {
        const int warmUp = 20;
        const auto openAndClose = [&](int times) {
            for (int i = 0; i < times; ++i) {
                if (!openPopover(controller)) return false;
                runFor(30ms);
                if (!closePopover(controller)) return false;
            }
            return true;
        };
        if (!openAndClose(warmUp)) return 1;
        const Memory before = measure();
        if (!openAndClose(options.openings)) {
            std::printf("the popover did not open or close\n");
            return 1;
        }
        const Memory after = measure();
        char title[96];
        std::snprintf(title, sizeof title, "%d popover openings", options.openings);
        flat = report(title, before, after) && flat;
    }

    if (options.leaveAtOnce) std::exit(flat ? 0 : 1);
    delegate.applicationWillTerminate();
    return flat ? 0 : 1;
}
