#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace vantor::store {

// Runs the store's merged change notification after a quiet period. Tests replace it with a
// scheduler on virtual time.
class ChangeScheduler {
public:
    virtual ~ChangeScheduler() = default;

    // Runs `task` once after `delay`; a task scheduled earlier and not yet run is dropped.
    virtual void scheduleReplacing(std::chrono::milliseconds delay, std::function<void()> task) = 0;

    // The time that delays are measured on.
    virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
};

// A scheduler with a thread of its own, on which every task runs. Its destructor drops a
// pending task and waits for a running one.
std::unique_ptr<ChangeScheduler> makeThreadScheduler();

} // namespace vantor::store
