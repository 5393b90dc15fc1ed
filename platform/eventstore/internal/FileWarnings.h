#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/eventstore/internal/Warning.h"

namespace vantor::store {

// What the store said about each file at its last reading. A file that a sync tool rewrites
// again and again, torn for a moment each time, is told about once while what there is to say
// stays the same, and again once it changes. Safe from several threads.
class FileWarnings {
public:
    explicit FileWarnings(Warning warn) : warn_(std::move(warn)) {}

    // Passes on the lines of one reading of `file` that its last reading did not give.
    void tell(const std::string& file, std::vector<std::string> lines);
    // The file is gone: whatever comes of it later is told anew.
    void forget(const std::string& file);

private:
    Warning warn_;
    std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> told_;
    std::atomic<bool> anyTold_{false}; // lets a load of files without warnings pass without the lock
};

} // namespace vantor::store
