#pragma once

#include <cstdint>

namespace vantor::bench {

// How many times the global operator new has run in this process so far.
std::uint64_t allocationCount();

} // namespace vantor::bench
