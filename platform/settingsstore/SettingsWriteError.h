#pragma once

#include <stdexcept>
#include <string>

namespace vantor {

// A write to the settings file that did not reach the disk; the store is left as it was.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vantor
