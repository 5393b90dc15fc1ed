#pragma once

#include <cstddef>

namespace vantor::threads {

// How many CPUs this process may run on: its CPU affinity mask (as narrowed by taskset or a
// container), at least 1.
std::size_t cpuAllowance();

} // namespace vantor::threads
