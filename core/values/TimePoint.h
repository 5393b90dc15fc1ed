#pragma once

#include <chrono>

namespace vantor {

// A point in time on the system clock, as every model value and service carries it.
using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

} // namespace vantor
