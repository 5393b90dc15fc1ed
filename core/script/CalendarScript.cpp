#include "core/script/CalendarScript.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "core/dates/CalendarComponent.h"
#include "core/script/CalendarCommand.h"
#include "platform/log/Log.h"
#include "platform/rx/BackgroundScheduler.h"

namespace vantor {

struct CalendarScript::Context {
    std::shared_ptr<WorkspaceServiceProviding> workspace;
    DateFormatter formatter;
    CommandSource command;
    std::shared_ptr<CommandRunning> runner;

    // The day of `date` in the formatter's zone, in the Gregorian form calendar programs read.
    CommandDate commandDate(TimePoint date) const {
        const Calendar gregorian = Calendar::make("gregorian", "en_US_POSIX", formatter.timeZone());
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", gregorian.component(CalendarComponent::year, date),
                      gregorian.component(CalendarComponent::month, date),
                      gregorian.component(CalendarComponent::day, date));
        return CommandDate{iso, formatter.string(date)};
    }

    void openWebcalApplication() const {
        if (const auto application = workspace->urlForApplication(*Url::parse("webcal://"))) {
            workspace->open(*application);
        }
    }

    void open(TimePoint date, CalendarViewMode mode) const {
        const auto filled = calendarCommand(command(), commandDate(date), mode);
        if (filled && runner->launch(*filled)) {
            return;
        }
        if (filled) {
            log::warning("⚠️ Open Calendar script failed! Falling back to workspace open.");
        }
        openWebcalApplication();
    }
};

CalendarScript::CalendarScript(std::shared_ptr<WorkspaceServiceProviding> workspace, DateFormatter formatter,
                               CommandSource command, std::shared_ptr<CommandRunning> runner, Executor executor) :
      context_(std::make_shared<Context>()),
      executor_(std::move(executor)) {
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

void CalendarScript::runInBackground(std::function<void()> task) {
    rx::BackgroundScheduler().scheduleNow([task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& error) {
            log::warning(std::string("Opening the calendar application failed: ") + error.what());
        }
    });
}

} // namespace vantor
