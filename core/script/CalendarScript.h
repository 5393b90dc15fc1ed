#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dates/DateFormatter.h"
#include "core/script/CalendarViewMode.h"
#include "core/services/CommandRunning.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "core/values/TimePoint.h"

namespace vantor {

// Shows the user's calendar application at a date, in day or month view, by the command
// of the "calendar_app_command" setting, started in a task without waiting for the program
// to end. When the command fails (cannot start, or exits with an error at once) it prints a
// warning and opens the application that handles "webcal://" links instead; when no command
// is set it opens that application without a warning.
class CalendarScript {
public:
    using CalendarViewMode = vantor::CalendarViewMode;
    // The configured command, read at each opening; empty when none is set.
    using CommandSource = std::function<std::vector<std::string>()>;
    // Runs a task away from the caller's thread.
    using Executor = std::function<void(std::function<void()>)>;

    // formatter: makes the date's text for "{date_text}" (the full date style, no time) and
    // gives the zone in which "{date}" is the day.
    CalendarScript(std::shared_ptr<WorkspaceServiceProviding> workspace, DateFormatter formatter, CommandSource command,
                   std::shared_ptr<CommandRunning> runner, Executor executor = runInBackground);

    // Returns at once; formatting, starting the command and the fallback happen in a task.
    void open(TimePoint date, CalendarViewMode mode) const;

    // Runs the task on the process's shared background threads, which own it until it ends.
    static void runInBackground(std::function<void()> task);

private:
    struct Context;
    std::shared_ptr<Context> context_;
    Executor executor_;
};

} // namespace vantor
