#pragma once

#include <chrono>
#include <memory>

#include "core/services/CommandRunning.h"

namespace vantor {

class ChildReaper;

// Runs programs as child processes, found on PATH, with standard input from /dev/null.
// Programs that `launch` leaves running are collected when they exit.
class ProcessCommandRunner final : public CommandRunning {
public:
    // startupMoment: how long `launch` watches a program for an immediate failure.
    explicit ProcessCommandRunner(std::chrono::milliseconds startupMoment = std::chrono::milliseconds(500));
    ~ProcessCommandRunner() override;

    CommandResult run(const Command& command) override;
    bool launch(const Command& command) override;
    bool startDetached(const Command& command) override;

private:
    std::chrono::milliseconds startupMoment_;
    std::unique_ptr<ChildReaper> reaper_;
};

} // namespace vantor
