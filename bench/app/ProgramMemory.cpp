// The resident memory of the real program over the generated vdir (20 calendars of 1,000
// items) and over an empty folder, some seconds after it started: it runs the program given,
// with VANTOR_CALENDAR_DIR naming the folder and a home folder of its own, reads VmRSS and
// RssAnon from /proc, and ends it. Without DISPLAY it runs on the offscreen platform; under
// `xvfb-run` on the X display.
// Run: program_memory PROGRAM [seconds, default 10] [runs, default 3]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/GeneratedVdir.h"

namespace {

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

std::pair<double, double> measure(const std::string& program, const std::filesystem::path& calendars,
                                  const std::filesystem::path& home, int seconds) {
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
    const auto resident = residentOf(child);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    return resident;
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
        for (int run = 0; run < runs; ++run) {
            const std::filesystem::path home = vdir.folder() / ("home-" + std::to_string(run));
            std::filesystem::remove_all(home);
            std::filesystem::create_directories(home);
            const auto [rss, anon] = measure(program, folder, home, seconds);
            resident.push_back(rss);
            anonymous.push_back(anon);
            std::printf("%s run %d: VmRSS %.1f MB, RssAnon %.1f MB\n", name, run + 1, rss, anon);
        }
        std::sort(resident.begin(), resident.end());
        std::sort(anonymous.begin(), anonymous.end());
        std::printf("%s median after %d s: VmRSS %.1f MB, RssAnon %.1f MB\n", name, seconds,
                    resident[resident.size() / 2], anonymous[anonymous.size() / 2]);
    }
    return 0;
}
