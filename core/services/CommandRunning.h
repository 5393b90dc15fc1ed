#pragma once

#include "core/services/Command.h"

namespace vantor {

// Runs external programs with an argument list. May be called from any thread.
class CommandRunning {
public:
    virtual ~CommandRunning() = default;

    // Runs the command to its end and waits for it: never call it on the main thread.
    virtual CommandResult run(const Command& command) = 0;
    // Starts the command on its own, without waiting; true when the program started.
    virtual bool startDetached(const Command& command) = 0;
};

} // namespace vantor
