#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vantor::test {

// What one call of bytesReadByThisProcess reads itself.
inline constexpr std::uint64_t bytesOfOneLook = 4096;

// The bytes that this process (all its threads) has read through read() and its kin so
// far, as /proc/self/io counts them ("rchar"), cache hits and sparse holes included.
inline std::uint64_t bytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    throw std::runtime_error("/proc/self/io has no rchar line");
}

} // namespace vantor::test
