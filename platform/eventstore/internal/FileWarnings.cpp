#include "platform/eventstore/internal/FileWarnings.h"

#include <algorithm>

namespace vantor::store {

void FileWarnings::tell(const std::string& file, std::vector<std::string> lines) {
    if (lines.empty() && !anyTold_.load(std::memory_order_acquire)) {
        return; // nothing to say and nothing said before
    }
    std::vector<std::string> fresh;
    {
        const std::lock_guard lock(mutex_);
        const auto found = told_.find(file);
        for (const std::string& line : lines) {
            if (found == told_.end() ||
                std::find(found->second.begin(), found->second.end(), line) == found->second.end()) {
                fresh.push_back(line);
            }
        }
        if (lines.empty()) {
            if (found != told_.end()) {
                told_.erase(found);
            }
        } else {
            told_.insert_or_assign(file, std::move(lines));
            anyTold_.store(true, std::memory_order_release);
        }
    }
    for (const std::string& line : fresh) {
        warn_(line);
    }
}

void FileWarnings::forget(const std::string& file) {
    const std::lock_guard lock(mutex_);
    told_.erase(file);
}

} // namespace vantor::store
