#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace vantor::test {

// Captures the lines written through the log while it lives, instead of printing them.
class CapturedLog {
public:
    std::vector<std::string> console() const { return lines(log::Channel::console); }
    std::vector<std::string> warnings() const { return lines(log::Channel::warning); }

private:
    std::vector<std::string> lines(log::Channel channel) const {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& [c, line] : lines_)
            if (c == channel) found.push_back(line);
        return found;
    }

    mutable std::mutex mutex_;
    std::vector<std::pair<log::Channel, std::string>> lines_;
    log::ScopedSink sink_{[this](log::Channel channel, std::string_view line) {
        const std::lock_guard lock(mutex_);
        lines_.emplace_back(channel, std::string(line));
    }};
};

} // namespace vantor::test
