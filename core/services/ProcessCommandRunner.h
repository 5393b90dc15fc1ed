#pragma once

#include "core/services/CommandRunning.h"

namespace vantor {

// Runs programs as child processes, found on PATH, with standard input from /dev/null.
class ProcessCommandRunner final : public CommandRunning {
public:
    CommandResult run(const Command& command) override;
    bool startDetached(const Command& command) override;
};

} // namespace vantor
