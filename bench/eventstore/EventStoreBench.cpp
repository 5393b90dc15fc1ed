// The event store over 20 calendars of 1,000 items each: the month grid's 42-day query cold
// (a new store reading every file; run it under `taskset -c 0,1` for the two-CPU figure),
// libical's one-thread parse of the same files as the floor to hold it against, and warm; how soon a change on disk is
// announced (a touch, a file renamed into place, a file rewritten in place: median of 20), the first announcement while
// a file changes every 50 ms, the first query after a file changed, and the resident memory after one and after fifty
// changes; and a year's answer for a file of twenty rules that repeat every second, and how long other callers wait
// meanwhile. Every benchmark of the generated calendars checks the occurrence count, so that a faster wrong answer
// cannot pass. bench_calendar measures the query through the calendar service, next to `khal list`.
#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "bench/support/GeneratedVdir.h"
#include "platform/eventstore/EventStore.h"
#include "platform/threads/ParallelFor.h"

namespace vantor::bench {
namespace {

using Clock = std::chrono::steady_clock;

// What the store, khal and the differential script agree on for the generated data.
constexpr std::size_t gridOccurrences = 9107;

// With VANTOR_BENCH_PIN_AFTER_POOL=0,1 the worker pool is made as wide as the CPUs the
// process may use at start (`taskset -c 0-5`: six threads), and then every thread is moved to
// the CPUs named: many threads on two CPUs, to hold against `taskset -c 0,1`'s two threads.
[[maybe_unused]] const bool pinnedAfterPool = [] {
    const char* cpus = std::getenv("VANTOR_BENCH_PIN_AFTER_POOL");
    if (cpus == nullptr) {
        return false;
    }
    std::fprintf(stderr, "worker pool: %zu threads\n", threads::parallelWidth());
    cpu_set_t set;
    CPU_ZERO(&set);
    std::istringstream list(cpus);
    for (std::string cpu; std::getline(list, cpu, ',');) {
        CPU_SET(std::stoi(cpu), &set);
    }
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ::sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
    }
    return true;
}();

store::EventStore::Options quietOptions() {
    store::EventStore::Options options;
    options.currentTimeZone = [] { return std::string("Europe/Berlin"); };
    options.warning = [](const std::string&) {};
    return options;
}

bool countIsRight(benchmark::State& state, std::size_t found) {
    state.counters["occurrences"] = static_cast<double>(found);
    if (found != gridOccurrences) {
        state.SkipWithError(("found " + std::to_string(found) + " occurrences").c_str());
        return false;
    }
    return true;
}

// The processor time of every thread of the process so far, in milliseconds.
double processCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Also reports the processor time of all threads per load (`cpu_ms`), which a busy machine
// changes less than the wall time.
void coldQuery(benchmark::State& state) {
    std::size_t found = 0;
    sharedVdir();
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        store::EventStore store(sharedVdir().root(), quietOptions());
        found = store.events(gridStart(), gridEnd()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    countIsRight(state, found);
}
BENCHMARK(coldQuery)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The floor of the cold load: libical's parse of every item file of the generated calendars
// on one thread, each file read whole (open, read, close) first. Checks the number of
// VEVENTs parsed. Run it under `taskset -c 0` next to the cold query under `taskset -c 0,1`.
void parseFloor(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    for (const auto& folder : sharedVdir().calendarFolders()) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".ics") {
                files.push_back(entry.path());
            }
        }
    }
    std::size_t events = 0;
    std::string text;
    for (auto _ : state) {
        events = 0;
        for (const auto& file : files) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            text.clear();
            char chunk[4096];
            for (ssize_t got = ::read(fd, chunk, sizeof chunk); got > 0; got = ::read(fd, chunk, sizeof chunk)) {
                text.append(chunk, static_cast<std::size_t>(got));
            }
            ::close(fd);
            icalcomponent* root = icalparser_parse_string(text.c_str());
            if (root != nullptr) {
                events += static_cast<std::size_t>(icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT));
                icalcomponent_free(root);
            }
        }
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = static_cast<double>(events);
    const std::size_t expected =
        sharedVdir().calendarFolders().size() * static_cast<std::size_t>(GeneratedVdir::itemsPerCalendar);
    if (events != expected) {
        state.SkipWithError(("parsed " + std::to_string(events) + " events").c_str());
    }
}
BENCHMARK(parseFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void warmQuery(benchmark::State& state) {
    store::EventStore store(sharedVdir().root(), quietOptions());
    std::size_t found = store.events(gridStart(), gridEnd()).size();
    for (auto _ : state) {
        found = store.events(gridStart(), gridEnd()).size();
        benchmark::DoNotOptimize(found);
    }
    countIsRight(state, found);
}
BENCHMARK(warmQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// A loaded store and the times of its announcements.
class Watched {
public:
    Watched() : store_(sharedVdir().root(), quietOptions()) {
        found_ = store_.events(gridStart(), gridEnd()).size();
        subscription_ = store_.subscribe([this] {
            const std::lock_guard lock(mutex_);
            ++count_;
            last_ = Clock::now();
            announced_.notify_all();
        });
    }

    store::EventStore& store() { return store_; }
    std::size_t found() const { return found_; }
    int count() {
        const std::lock_guard lock(mutex_);
        return count_;
    }
    // The time of the first announcement after `count` of them; none after 10 s.
    std::optional<Clock::time_point> waitForMoreThan(int count) {
        std::unique_lock lock(mutex_);
        if (!announced_.wait_for(lock, std::chrono::seconds(10), [&] { return count_ > count; })) {
            return std::nullopt;
        }
        return last_;
    }
    // Waits until no announcement came for a while.
    void settle() {
        for (int seen = count();; seen = count()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (count() == seen) {
                return;
            }
        }
    }

private:
    store::EventStore store_;
    std::size_t found_ = 0;
    std::mutex mutex_;
    std::condition_variable announced_;
    int count_ = 0;
    Clock::time_point last_;
    store::StoreSubscription subscription_;
};

std::filesystem::path itemFile(int index) {
    return sharedVdir().calendarFolders()[static_cast<std::size_t>(index % GeneratedVdir::calendarCount)] /
           ("item-" + std::to_string(index % GeneratedVdir::itemsPerCalendar) + ".ics");
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes one file without changing what it says, as sync tools and editors do.
enum class Change : std::uint8_t { touch, renameIntoPlace, rewriteInPlace };

void change(Change kind, const std::filesystem::path& file) {
    switch (kind) {
    case Change::touch:
        ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
        break;
    case Change::renameIntoPlace: {
        const std::string text = contentOf(file);
        const auto temporary = file.parent_path() / (".sync-" + file.filename().string());
        std::ofstream(temporary, std::ios::binary) << text;
        std::filesystem::rename(temporary, file);
        break;
    }
    case Change::rewriteInPlace: {
        const std::string text = contentOf(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        break;
    }
    }
}

void changeLatency(benchmark::State& state, Change kind) {
    Watched watched;
    watched.settle();
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int sample = 0; sample < 20; ++sample) {
            const int before = watched.count();
            const Clock::time_point start = Clock::now();
            change(kind, itemFile(sample * 37));
            const auto announced = watched.waitForMoreThan(before);
            if (!announced) {
                state.SkipWithError("no announcement");
                return;
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(*announced - start).count());
            watched.settle();
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["max_ms"] = latencies.back();
    countIsRight(state, watched.store().events(gridStart(), gridEnd()).size());
}
BENCHMARK_CAPTURE(changeLatency, touch, Change::touch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(changeLatency, renameIntoPlace, Change::renameIntoPlace)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(changeLatency, rewriteInPlace, Change::rewriteInPlace)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A sync tool rewriting a file every 50 ms for 3 s: how soon the first change is announced.
void trickle(benchmark::State& state) {
    Watched watched;
    watched.settle();
    double firstMs = 0;
    for (auto _ : state) {
        const int before = watched.count();
        const Clock::time_point start = Clock::now();
        std::thread writer([] {
            for (int file = 0; file < 60; ++file) {
                change(Change::renameIntoPlace, itemFile(file * 11));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        const auto announced = watched.waitForMoreThan(before);
        writer.join();
        if (!announced) {
            state.SkipWithError("no announcement");
            return;
        }
        firstMs = std::chrono::duration<double, std::milli>(*announced - start).count();
        watched.settle();
    }
    state.counters["first_ms"] = firstMs;
    countIsRight(state, watched.store().events(gridStart(), gridEnd()).size());
}
BENCHMARK(trickle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One small file of twenty rules that repeat every second: a new store's answer for a whole
// year, the time the store's lock is held for it.
void secondlyRulesYear(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vantor-bench-secondly-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "hostile");
    {
        std::ofstream file(root / "hostile" / "secondly.ics", std::ios::binary);
        file << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
        for (int rule = 0; rule < 20; ++rule) {
            file << "BEGIN:VEVENT\r\nUID:secondly-" << rule << "\r\nDTSTAMP:20240101T000000Z\r\n"
                 << "DTSTART:20000101T0000" << (rule < 10 ? "0" : "") << rule << "Z\r\nRRULE:FREQ=SECONDLY\r\n"
                 << "END:VEVENT\r\n";
        }
        file << "END:VCALENDAR\r\n";
    }
    std::size_t found = 0;
    for (auto _ : state) {
        store::EventStore store(root, quietOptions());
        found = store.events(gridStart(), gridStart() + std::chrono::hours(24 * 365)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = static_cast<double>(found);
    std::filesystem::remove_all(root);
}
BENCHMARK(secondlyRulesYear)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same year's answer on one thread while another lists the calendars and reads the
// reminders over and over: the longest each of those waited for the store's lock while the
// year was expanded, next to the year query's own time.
void secondlyRulesYearOthersWait(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vantor-bench-secondly-wait-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "hostile");
    {
        std::ofstream file(root / "hostile" / "secondly.ics", std::ios::binary);
        file << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
        for (int rule = 0; rule < 20; ++rule) {
            file << "BEGIN:VEVENT\r\nUID:secondly-" << rule << "\r\nDTSTAMP:20240101T000000Z\r\n"
                 << "DTSTART:20000101T0000" << (rule < 10 ? "0" : "") << rule << "Z\r\nRRULE:FREQ=SECONDLY\r\n"
                 << "END:VEVENT\r\n";
        }
        file << "END:VCALENDAR\r\n";
    }
    double yearMs = 0;
    double longestListMs = 0;
    double longestRemindersMs = 0;
    int calls = 0;
    for (auto _ : state) {
        store::EventStore store(root, quietOptions());
        benchmark::DoNotOptimize(store.calendars(store::EntityType::event).size()); // the files are read
        std::atomic<bool> done{false};
        const auto start = Clock::now();
        std::jthread year([&] {
            benchmark::DoNotOptimize(store.events(gridStart(), gridStart() + std::chrono::hours(24 * 365)).size());
            yearMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            done = true;
        });
        while (!done) {
            const auto before = Clock::now();
            benchmark::DoNotOptimize(store.calendars(store::EntityType::event).size());
            const auto between = Clock::now();
            benchmark::DoNotOptimize(store.incompleteReminders(gridStart(), gridEnd()).size());
            const auto after = Clock::now();
            longestListMs =
                std::max(longestListMs, std::chrono::duration<double, std::milli>(between - before).count());
            longestRemindersMs =
                std::max(longestRemindersMs, std::chrono::duration<double, std::milli>(after - between).count());
            ++calls;
        }
    }
    state.counters["year_ms"] = yearMs;
    state.counters["longest_calendars_ms"] = longestListMs;
    state.counters["longest_reminders_ms"] = longestRemindersMs;
    state.counters["calls"] = calls;
    std::filesystem::remove_all(root);
}
BENCHMARK(secondlyRulesYearOthersWait)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The grid asked again after one file changed what it says (its title, every other run) and
// the change was announced: the cached windows of the other files stay as they were. Checks
// the count and that the changed title is the one found.
void firstQueryAfterChange(benchmark::State& state) {
    Watched watched;
    watched.settle();
    // A repeating event with several occurrences in the grid.
    const std::vector<store::StoreEvent> shown = watched.store().events(gridStart(), gridEnd());
    const auto repeating = std::find_if(shown.begin(), shown.end(), [&](const store::StoreEvent& event) {
        return std::count_if(shown.begin(), shown.end(), [&](const store::StoreEvent& other) {
                   return other.itemIdentifier() == event.itemIdentifier();
               }) >= 4;
    });
    if (repeating == shown.end()) {
        state.SkipWithError("no repeating event in the grid");
        return;
    }
    const std::filesystem::path file = sharedVdir().root() / std::string(repeating->itemIdentifier().str());
    const std::string original = contentOf(file);
    const std::string title = "SUMMARY:" + std::string(repeating->title().str()) + "\r\n";
    const auto at = original.find(title);
    if (at == std::string::npos) {
        state.SkipWithError("the file to change has another title");
        return;
    }
    std::size_t found = 0;
    std::size_t edited = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string newTitle = "Edited " + std::to_string(++round);
        std::string text = original;
        text.replace(at, title.size(), "SUMMARY:" + newTitle + "\r\n");
        const auto temporary = file.parent_path() / ".edit-in-progress";
        std::ofstream(temporary, std::ios::binary) << text;
        const int before = watched.count();
        std::filesystem::rename(temporary, file);
        if (!watched.waitForMoreThan(before)) {
            state.SkipWithError("no announcement");
            return;
        }
        state.ResumeTiming();
        const std::vector<store::StoreEvent> events = watched.store().events(gridStart(), gridEnd());
        state.PauseTiming();
        found = events.size();
        edited = static_cast<std::size_t>(std::count_if(
            events.begin(), events.end(), [&](const store::StoreEvent& e) { return e.title().str() == newTitle; }));
        if (edited == 0) {
            state.SkipWithError("the changed title was not found");
            return;
        }
        state.ResumeTiming();
    }
    std::ofstream(file, std::ios::binary) << original;
    state.counters["edited_occurrences"] = static_cast<double>(edited);
    countIsRight(state, found);
}
BENCHMARK(firstQueryAfterChange)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Resident memory of a loaded store, then after one change and after fifty, each announced
// and the grid asked again.
void residentMemory(benchmark::State& state) {
    Watched watched;
    watched.settle();
    const double loaded = residentMegabytes();
    double afterOne = 0;
    double afterFifty = 0;
    for (auto _ : state) {
        for (int changes = 1; changes <= 50; ++changes) {
            const int before = watched.count();
            change(Change::renameIntoPlace, itemFile(changes * 13));
            watched.waitForMoreThan(before);
            watched.settle();
            benchmark::DoNotOptimize(watched.store().events(gridStart(), gridEnd()).size());
            if (changes == 1) {
                afterOne = residentMegabytes();
            }
        }
        afterFifty = residentMegabytes();
    }
    state.counters["loaded_MB"] = loaded;
    state.counters["after1_MB"] = afterOne;
    state.counters["after50_MB"] = afterFifty;
    countIsRight(state, watched.store().events(gridStart(), gridEnd()).size());
}
BENCHMARK(residentMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace vantor::bench
