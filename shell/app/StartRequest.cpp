#include "shell/app/StartRequest.h"

#include "platform/desktop/RunningInstance.h"

namespace vantor::shell {

namespace {

const std::string toggleOption = "--toggle";

} // namespace

ParsedStart parseStartArguments(const std::vector<std::string>& arguments) {
    ParsedStart parsed;
    for (const std::string& argument : arguments) {
        if (argument == toggleOption) {
            parsed.request = StartRequest::toggle;
        } else if (argument.starts_with("--")) {
            parsed.error = "unknown option " + argument + "; the one option is " + toggleOption +
                           " (opens or closes the popover of the running program)";
            return parsed;
        }
    }
    return parsed;
}

StartOutcome handOver(StartRequest request, desktop::InstanceChannel& channel) {
    using Claim = desktop::InstanceChannel::Claim;
    if (request == StartRequest::toggle) {
        if (!channel.isRunning()) {
            return {
                .runHere = false, .exitCode = 1, .line = "not running, so there is no popover to open; start it first"};
        }
        if (const std::optional<std::string> error = channel.toggleRunning()) {
            return {.runHere = false, .exitCode = 1, .line = "the running program did not answer: " + *error};
        }
        return {.runHere = false, .exitCode = 0, .line = std::nullopt};
    }
    switch (channel.claim()) {
    case Claim::taken:
    case Claim::unavailable:
        return {.runHere = true, .exitCode = 0, .line = std::nullopt};
    case Claim::heldByAnother:
        break;
    }
    const std::optional<std::int64_t> pid = channel.runningProcessId();
    return {.runHere = false,
            .exitCode = 0,
            .line = "runs already" + (pid ? " (process " + std::to_string(*pid) + ")" : std::string()) +
                    "; this start leaves the desktop to it and ends"};
}

} // namespace vantor::shell
