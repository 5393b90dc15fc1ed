#include "core/script/CalendarScript.h"

#include <exception>
#include <stdexcept>
#include <thread>

#include "core/script/CalendarCommand.h"
#include "platform/log/Log.h"

namespace vantor {

struct CalendarScript::Context {
    std::shared_ptr<WorkspaceServiceProviding> workspace;
    DateFormatter formatter;
    CommandSource command;
    std::shared_ptr<CommandRunning> runner;

    bool runCommand(TimePoint date, CalendarViewMode mode) const {
        const auto filled = calendarCommand(command(), formatter.string(date), mode);
        return filled && runner->run(*filled).succeeded();
    }

    void openWebcalApplication() const {
        log::warning("⚠️ Open Calendar script failed! Falling back to workspace open.");
        if (const auto application = workspace->urlForApplication(*Url::parse("webcal://"))) {
            workspace->open(*application);
        }
    }

    void open(TimePoint date, CalendarViewMode mode) const {
        if (!runCommand(date, mode)) {
            openWebcalApplication();
        }
    }
};

CalendarScript::CalendarScript(std::shared_ptr<WorkspaceServiceProviding> workspace, DateFormatter formatter,
                               CommandSource command, std::shared_ptr<CommandRunning> runner, Executor executor)
    : context_(std::make_shared<Context>()), executor_(std::move(executor)) {
    if (!workspace || !command || !runner || !executor_) {
        throw std::invalid_argument("CalendarScript needs a workspace, a command source, a runner and an executor");
    }
    context_->workspace = std::move(workspace);
    context_->formatter = std::move(formatter);
    context_->command = std::move(command);
    context_->runner = std::move(runner);
}

void CalendarScript::open(TimePoint date, CalendarViewMode mode) const {
    executor_([context = context_, date, mode] { context->open(date, mode); });
}

void CalendarScript::runOnNewThread(std::function<void()> task) {
    std::thread([task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& error) {
            log::warning(std::string("Opening the calendar application failed: ") + error.what());
        }
    }).detach();
}

} // namespace vantor
