#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/values/TimePoint.h"
#include "platform/rx/Observable.h"

namespace vantor {
class CalendarScript;
class CommandRunning;
class DateProviding;
class WorkspaceServiceProviding;
namespace rx {
class DisposeBag;
}
namespace shell::popover {
class PopoverContentView;
}
} // namespace vantor

namespace vantor::shell {

// What the toolbar's application buttons need.
struct ApplicationButtonSources {
    std::shared_ptr<WorkspaceServiceProviding> workspace;
    std::shared_ptr<const DateProviding> dateProvider;
    // The calendar and the reminders applications' commands, read at each opening.
    std::function<std::vector<std::string>()> calendarCommand;
    std::function<std::vector<std::string>()> remindersCommand;
    // Where the reminders command is set, for the line said when none is.
    std::string remindersCommandSetting;
    // Runs those commands; without it the applications are not offered.
    std::shared_ptr<CommandRunning> commandRunner;
    rx::Observable<TimePoint> dateDoubleClicks;
    rx::Observable<TimePoint> selectedDate;
};

// Wires the buttons that open other applications, with a program runner: the reminders
// button runs the reminders command, a double-clicked day opens the calendar application in
// day view and the calendar button the selected day in month view. Returns the script that
// opens the calendar application (none without a runner), which must outlive the
// subscriptions, given to `bag`.
std::unique_ptr<CalendarScript> bindApplicationButtons(popover::PopoverContentView& content,
                                                       ApplicationButtonSources sources, rx::DisposeBag& bag);

} // namespace vantor::shell
