#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services/CommandRunning.h"

namespace vantor {

// Shows the user's reminders or to-do application itself, as the popover's reminders button
// does: runs the reminders command (the setting "reminders_app_command") with every argument
// that names an item left out (see applicationCommandWithoutItem), in a task, without waiting
// for the program to end. Says in one line on the console when no command is set, and in a
// warning when the command fails (cannot start, or exits with an error at once).
class RemindersApplication {
public:
    // The configured command, read at each opening; empty when none is set.
    using CommandSource = std::function<std::vector<std::string>()>;
    // Runs a task away from the caller's thread.
    using Executor = std::function<void(std::function<void()>)>;

    // `setting` names where the command is set, for the line said when none is
    // ("\"reminders_app_command\" in ~/.config/vantor-calendar/settings.json").
    RemindersApplication(CommandSource command, std::string setting, std::shared_ptr<CommandRunning> runner,
                         Executor executor);

    // Returns at once; the command runs in a task.
    void open() const;

private:
    CommandSource command_;
    std::string setting_;
    std::shared_ptr<CommandRunning> runner_;
    Executor executor_;
};

} // namespace vantor
