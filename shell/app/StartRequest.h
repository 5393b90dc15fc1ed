#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantor::desktop {
class InstanceChannel;
}

namespace vantor::shell {

// What a start of the program asks for.
enum class StartRequest {
    run,    // run the program (a second start hands over to the running one)
    toggle, // "--toggle": open or close the popover of the running program
};

struct ParsedStart {
    StartRequest request = StartRequest::run;
    std::optional<std::string> error; // an unknown option, in one line
};

// Reads the program's own options from the arguments after the program's name; the single-
// dash options of Qt (-style, -platform ...) are left to Qt.
ParsedStart parseStartArguments(const std::vector<std::string>& arguments);

// What a start does after asking the channel: run the program here, or end with the exit code
// and, when there is something to say, one line.
struct StartOutcome {
    bool runHere = false;
    int exitCode = 0;
    std::optional<std::string> line;
};

// A plain start takes the name and runs, or, when another process holds it, leaves the
// desktop to that one and ends; without a bus it runs (one copy cannot be told from two). A
// toggle asks the running program and ends, never running a second copy.
StartOutcome handOver(StartRequest request, desktop::InstanceChannel& channel);

} // namespace vantor::shell
