#pragma once

#include <string>
#include <vector>

namespace vantor {

// A program and its arguments, handed to the program as they are: no shell ever reads them.
struct Command {
    std::string program;
    std::vector<std::string> arguments;

    friend bool operator==(const Command&, const Command&) = default;
};

// How a command that was run to its end finished.
struct CommandResult {
    bool started = false;       // false when the program could not be started at all
    int exitCode = -1;          // the exit status; -1 when it did not exit normally
    std::string standardOutput; // what it wrote to its standard output

    bool succeeded() const { return started && exitCode == 0; }
};

} // namespace vantor
