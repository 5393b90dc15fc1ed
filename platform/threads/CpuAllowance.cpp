#include "platform/threads/CpuAllowance.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace vantor::threads {
namespace {

std::optional<long long> number(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The smallest quota of the process's control group and of the groups above it, whose
// limits hold for it as well.
std::optional<std::size_t> controlGroupCpus() {
    std::optional<std::size_t> smallest;
    const auto take = [&](std::optional<std::size_t> cpus) {
        if (cpus && (!smallest || *cpus < *smallest)) {
            smallest = cpus;
        }
    };
    std::istringstream groups(contentOf("/proc/self/cgroup"));
    for (std::string line; std::getline(groups, line);) {
        // "hierarchy:controllers:path"; cgroup v2 has the number 0 and no controllers.
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::filesystem::path group = std::filesystem::path(line.substr(second + 1)).relative_path();
        const bool isV2 = line.starts_with("0::");
        const bool isV1Cpu = (',' + controllers + ',').find(",cpu,") != std::string::npos;
        if (!isV2 && !isV1Cpu) {
            continue;
        }
        const std::filesystem::path mount = isV2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/cpu";
        for (;; group = group.parent_path()) {
            const std::filesystem::path folder = mount / group;
            if (isV2) {
                take(quotaCpus(firstLine(folder / "cpu.max")));
            } else {
                take(quotaCpus(firstLine(folder / "cpu.cfs_quota_us") + ' ' + firstLine(folder / "cpu.cfs_period_us")));
            }
            if (group.empty()) {
                break;
            }
        }
    }
    return smallest;
}

std::size_t affinityCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace

std::optional<std::size_t> quotaCpus(std::string_view quotaAndPeriod) {
    while (!quotaAndPeriod.empty() && (quotaAndPeriod.back() == '\n' || quotaAndPeriod.back() == ' ')) {
        quotaAndPeriod.remove_suffix(1);
    }
    const auto space = quotaAndPeriod.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    const auto quota = number(quotaAndPeriod.substr(0, space));
    const auto period = number(quotaAndPeriod.substr(space + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0) {
        return std::nullopt; // "max", -1, or not a number
    }
    return static_cast<std::size_t>(std::max(1LL, (*quota + *period - 1) / *period));
}

std::size_t cpuAllowance() {
    static const std::size_t allowance = [] {
        const std::size_t affinity = affinityCpus();
        const std::optional<std::size_t> quota = controlGroupCpus();
        return quota ? std::clamp(*quota, std::size_t{1}, affinity) : affinity;
    }();
    return allowance;
}

} // namespace vantor::threads
