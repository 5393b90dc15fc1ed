#pragma once

#include <vector>

#include "core/services/CommandRunning.h"

namespace vantor::test {

// Records the commands it is given and answers with a prepared result.
class FakeCommandRunner final : public CommandRunning {
public:
    CommandResult run(const Command& command) override {
        ran.push_back(command);
        return result;
    }
    // Records into `ran` too: a launch succeeds as the prepared result does.
    bool launch(const Command& command) override {
        ran.push_back(command);
        return result.succeeded();
    }
    bool startDetached(const Command& command) override {
        started.push_back(command);
        return startSucceeds;
    }

    std::vector<Command> ran;
    std::vector<Command> started;
    CommandResult result{true, 0, ""};
    bool startSucceeds = true;
};

} // namespace vantor::test
