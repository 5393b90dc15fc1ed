#pragma once

#include "core/services/Command.h"

namespace vantor {

// Runs external programs with an argument list. May be called from any thread.
class CommandRunning {
public:
    virtual ~CommandRunning() = default;

    // Runs the command to its end and waits for it: never call it on the main thread. Once
    // the program has exited, output still held open by a child it left in the background is
    // not waited for.
    virtual CommandResult run(const Command& command) = 0;
    // Starts a program that may run for long (a graphical application) without waiting for
    // it to end: true when it started and did not fail at once, that is exit with a non-zero
    // status or by a signal within a moment of starting. Waits at most that moment.
    virtual bool launch(const Command& command) = 0;
    // Starts the command on its own, without waiting; true when the program started.
    virtual bool startDetached(const Command& command) = 0;
};

} // namespace vantor
