// The 42-day query of the month grid over 20 calendars of 1,000 items each: cold (a new
// store reading every file) and warm (the same store asked again), and `khal list` over the
// same folders and window for comparison.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <fstream>
#include <memory>

#include "bench/eventstore/GeneratedVdir.h"
#include "platform/eventstore/EventStore.h"

namespace vantor::store::bench {
namespace {

GeneratedVdir& vdir() {
    static GeneratedVdir instance;
    return instance;
}

EventStore::Options quietOptions() {
    EventStore::Options options;
    options.currentTimeZone = [] { return std::string("Europe/Berlin"); };
    options.warning = [](const std::string&) {};
    return options;
}

void coldQuery(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        EventStore store(vdir().root(), quietOptions());
        found = store.events(gridStart(), gridEnd()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = static_cast<double>(found);
}
BENCHMARK(coldQuery)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void warmQuery(benchmark::State& state) {
    EventStore store(vdir().root(), quietOptions());
    std::size_t found = store.events(gridStart(), gridEnd()).size();
    for (auto _ : state) {
        found = store.events(gridStart(), gridEnd()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["occurrences"] = static_cast<double>(found);
}
BENCHMARK(warmQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs khal with an argument list, its output thrown away; false when it failed.
bool runKhal(const std::vector<std::string>& arguments) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> khalList() {
    const auto config = vdir().folder() / "khal.conf";
    if (!std::filesystem::exists(config)) {
        std::ofstream file(config);
        file << "[calendars]\n";
        for (const auto& calendar : vdir().calendarFolders()) {
            file << "[[" << calendar.filename().string() << "]]\npath = " << calendar.string() << "\n";
        }
        file << "[sqlite]\npath = " << (vdir().folder() / "khal.db").string()
             << "\n[locale]\nlocal_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n";
    }
    return {"/usr/bin/khal", "-c", config.string(), "list", "2024-05-27", "2024-07-08"};
}

void khalColdList(benchmark::State& state) {
    if (::access("/usr/bin/khal", X_OK) != 0) {
        state.SkipWithError("khal is not installed");
        return;
    }
    const auto arguments = khalList();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(vdir().folder() / "khal.db");
        state.ResumeTiming();
        if (!runKhal(arguments)) {
            state.SkipWithError("khal list failed");
            return;
        }
    }
}
BENCHMARK(khalColdList)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void khalWarmList(benchmark::State& state) {
    if (::access("/usr/bin/khal", X_OK) != 0) {
        state.SkipWithError("khal is not installed");
        return;
    }
    const auto arguments = khalList();
    runKhal(arguments); // fills khal's own cache
    for (auto _ : state) {
        if (!runKhal(arguments)) {
            state.SkipWithError("khal list failed");
            return;
        }
    }
}
BENCHMARK(khalWarmList)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
} // namespace vantor::store::bench
