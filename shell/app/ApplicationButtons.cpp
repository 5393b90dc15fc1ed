#include "shell/app/ApplicationButtons.h"

#include <optional>
#include <utility>

#include "controls/ImageButton.h"
#include "core/dates/DateFormatter.h"
#include "core/dates/DateProviding.h"
#include "core/dates/MakeFormatter.h"
#include "core/script/CalendarScript.h"
#include "core/script/RemindersApplication.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/operators/WithLatestFrom.h"
#include "platform/rx/qt/ControlEvents.h"
#include "shell/popover/view/PopoverContentView.h"

namespace vantor::shell {

std::unique_ptr<CalendarScript> bindApplicationButtons(popover::PopoverContentView& content,
                                                       ApplicationButtonSources sources, rx::DisposeBag& bag) {
    if (!sources.commandRunner) {
        return nullptr;
    }
    // The reminders application: no desktop handles the other platform's reminders links, so
    // the button runs the reminders command itself.
    const auto reminders = std::make_shared<const RemindersApplication>(
        std::move(sources.remindersCommand), sources.remindersCommandSetting, sources.commandRunner,
        CalendarScript::runInBackground);
    rx::qt::clicks(content.remindersButton())
        .subscribe([reminders](const rx::Unit&) { reminders->open(); })
        .disposedBy(bag);

    // The calendar application: a double-clicked day in day view, the selected day in
    // month view.
    DateFormatter formatter = makeFormatter<DateFormatter>(sources.dateProvider->calendar());
    formatter.setDateStyle(FormatStyle::full);
    auto calendarScript = std::make_unique<CalendarScript>(sources.workspace, std::move(formatter),
                                                           std::move(sources.calendarCommand), sources.commandRunner);
    sources.dateDoubleClicks
        .subscribe(
            [script = calendarScript.get()](const TimePoint& date) { script->open(date, CalendarViewMode::day); })
        .disposedBy(bag);
    (rx::qt::clicks(content.calendarButton()) |
     rx::withLatestFrom(sources.selectedDate, [](const rx::Unit&, const TimePoint& date) { return date; }))
        .subscribe(
            [script = calendarScript.get()](const TimePoint& date) { script->open(date, CalendarViewMode::month); })
        .disposedBy(bag);
    return calendarScript;
}

} // namespace vantor::shell
