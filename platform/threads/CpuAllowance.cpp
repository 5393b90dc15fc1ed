#include "platform/threads/CpuAllowance.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace vantor::threads {

std::size_t cpuAllowance() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace vantor::threads
