#include "core/script/RemindersApplication.h"

#include <stdexcept>
#include <utility>

#include "core/script/ApplicationLinkWorkspace.h"
#include "platform/log/Log.h"

namespace vantor {

RemindersApplication::RemindersApplication(CommandSource command, std::string setting,
                                           std::shared_ptr<CommandRunning> runner, Executor executor) :
      command_(std::move(command)),
      setting_(std::move(setting)), runner_(std::move(runner)), executor_(std::move(executor)) {
    if (!command_ || !runner_ || !executor_) {
        throw std::invalid_argument("RemindersApplication needs a command source, a runner and an executor");
    }
}

void RemindersApplication::open() const {
    const std::optional<Command> command = applicationCommandWithoutItem(command_());
    if (!command) {
        log::console("No reminders application is set: the reminders button runs the command of " + setting_ +
                     ", a list such as [\"gnome-todo\"]");
        return;
    }
    executor_([runner = runner_, command = *command] {
        if (!runner->launch(command)) {
            log::warning("The reminders application could not be started: " + command.program);
        }
    });
}

} // namespace vantor
