#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dates/DateFormatter.h"
#include "core/model/TimePoint.h"
#include "core/script/CalendarViewMode.h"
#include "core/services/CommandRunning.h"
#include "core/services/WorkspaceServiceProviding.h"

namespace vantor {

// Shows the user's calendar application at a date, in day or month view, by the command
// of the "calendar_app_command" setting, waiting in its task for the command to end. When no
// command is set or it fails (cannot start, ends with a non-zero status), it prints a warning
// and opens the application that handles "webcal://" links instead.
class CalendarScript {
public:
    using CalendarViewMode = vantor::CalendarViewMode;
    // The configured command, read at each opening; empty when none is set.
    using CommandSource = std::function<std::vector<std::string>()>;
    // Runs a task away from the caller's thread.
    using Executor = std::function<void(std::function<void()>)>;

    // formatter: makes the date's text for the command (the full date style, no time).
    CalendarScript(std::shared_ptr<WorkspaceServiceProviding> workspace, DateFormatter formatter,
                   CommandSource command, std::shared_ptr<CommandRunning> runner,
                   Executor executor = runOnNewThread);

    // Returns at once; formatting, running the command and the fallback happen in a task.
    void open(TimePoint date, CalendarViewMode mode) const;

    static void runOnNewThread(std::function<void()> task);

private:
    struct Context;
    std::shared_ptr<Context> context_;
    Executor executor_;
};

} // namespace vantor
