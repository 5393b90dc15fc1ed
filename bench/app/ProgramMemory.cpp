// The resident memory of the real program over the generated vdir (20 calendars of 1,000
// items) and over an empty folder, some seconds after it started: it runs the program given,
// with VANTOR_CALENDAR_DIR naming the folder and a home folder of its own, reads VmRSS and
// RssAnon from /proc, and ends it. It also reports the processor time the program has used
// by then (its start-up, as nothing else runs while it idles) and its threads. Without DISPLAY it runs on the offscreen
// platform; under `xvfb-run` on the X display. Run: program_memory PROGRAM [seconds, default 10] [runs, default 3]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/GeneratedVdir.h"

namespace {

struct Sample {
    double resident = 0;  // VmRSS, MB
    double anonymous = 0; // RssAnon, MB
    double cpu = 0;       // user + system time, s
    int threads = 0;
};

// VmRSS and RssAnon of a process, in megabytes.
std::pair<double, double> residentOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    double resident = 0;
    double anonymous = 0;
    for (std::string key; status >> key;) {
        if (key == "VmRSS:") {
            status >> resident;
        } else if (key == "RssAnon:") {
            status >> anonymous;
        }
    }
    return {resident / 1024.0, anonymous / 1024.0};
}

// The user and system time of a process so far, in seconds, and its threads.
std::pair<double, int> cpuAndThreadsOf(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the name (which may hold spaces) in parentheses.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;)
        values.push_back(value);
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    // utime and stime are fields 14 and 15, num_threads field 20 (of 1-based fields, the
    // first two being the pid and the name).
    const double cpu = (std::stod(values.at(11)) + std::stod(values.at(12))) / ticks;
    return {cpu, std::stoi(values.at(17))};
}

Sample measure(const std::string& program, const std::filesystem::path& calendars, const std::filesystem::path& home,
               int seconds) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("VANTOR_CALENDAR_DIR", calendars.c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (std::getenv("DISPLAY") == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto [resident, anonymous] = residentOf(child);
    const auto [cpu, threads] = cpuAndThreadsOf(child);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {resident, anonymous, cpu, threads};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: program_memory PROGRAM [seconds] [runs]\n");
        return 2;
    }
    const std::string program = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const vantor::bench::GeneratedVdir& vdir = vantor::bench::sharedVdir();
    const std::filesystem::path empty = vdir.folder() / "empty";
    std::filesystem::create_directories(empty);
    for (const auto& [name, folder] : {std::pair{"20k items", vdir.root()}, std::pair{"empty folder", empty}}) {
        std::vector<double> resident;
        std::vector<double> anonymous;
        std::vector<double> cpus;
        for (int run = 0; run < runs; ++run) {
            const std::filesystem::path home = vdir.folder() / ("home-" + std::to_string(run));
            std::filesystem::remove_all(home);
            std::filesystem::create_directories(home);
            const Sample sample = measure(program, folder, home, seconds);
            resident.push_back(sample.resident);
            anonymous.push_back(sample.anonymous);
            cpus.push_back(sample.cpu);
            std::printf("%s run %d: VmRSS %.1f MB, RssAnon %.1f MB, processor time %.2f s, %d threads\n", name, run + 1,
                        sample.resident, sample.anonymous, sample.cpu, sample.threads);
        }
        std::sort(resident.begin(), resident.end());
        std::sort(anonymous.begin(), anonymous.end());
        std::sort(cpus.begin(), cpus.end());
        std::printf("%s median after %d s: VmRSS %.1f MB, RssAnon %.1f MB, processor time %.2f s\n", name, seconds,
                    resident[resident.size() / 2], anonymous[anonymous.size() / 2], cpus[cpus.size() / 2]);
    }
    return 0;
}
