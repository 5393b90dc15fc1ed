#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/Command.h"
#include "core/services/CommandRunning.h"
#include "core/services/WorkspaceServiceProviding.h"

namespace vantor {

// The configured command with the item's placeholders filled in: "{date}" the item's day
// ("2026-03-05"), "{date_text}" that day in the user's words, "{view}" the view ("day"), "{id}" its identifier in the
// calendar store and "{url}" the application link. Each text stays one argument whatever it holds. None when the list
// is empty or names no program.
std::optional<Command> applicationItemCommand(const std::vector<std::string>& configured, const Url& url,
                                              const ApplicationItem& item);

// The configured command without an item, to show the application itself: every argument
// that holds one of the item's placeholders is left out. None when the list is empty or
// names no program.
std::optional<Command> applicationCommandWithoutItem(const std::vector<std::string>& configured);

// The workspace as the views use it: links of the Calendar application ("ical:") go to the
// calendar command of the settings and links of the Reminders application
// ("x-apple-reminderkit:") to the reminders command, never to the desktop's generic opener,
// which would hand an unknown scheme to a web browser. When no command is set, or it fails
// (cannot start, or exits with an error at once), the application registered for "webcal://" links is opened instead (a
// failed command first prints a warning). Everything else is the desktop workspace's.
class ApplicationLinkWorkspace final : public WorkspaceServiceProviding {
public:
    // The configured command, read at each opening; empty when none is set.
    using CommandSource = std::function<std::vector<std::string>()>;
    // Runs a task away from the caller's thread.
    using Executor = std::function<void(std::function<void()>)>;

    ApplicationLinkWorkspace(std::shared_ptr<WorkspaceServiceProviding> desktop, CommandSource calendarCommand,
                             CommandSource remindersCommand, std::shared_ptr<CommandRunning> runner,
                             Executor executor = runInBackground);

    std::optional<Url> urlForApplication(const Url& url) const override;
    // An application link without its item: the identifier is read from the link's last
    // path segment and the day is left empty.
    bool open(const Url& url) override;
    // Returns at once for an application link; the command or the fallback run in a task.
    // True for such a link: whether the application shows it is not observed.
    bool openItem(const Url& url, const ApplicationItem& item) override;

    // Runs the task on the process's shared background threads, which own it until it ends.
    static void runInBackground(std::function<void()> task);

private:
    struct Context;
    std::shared_ptr<Context> context_;
    Executor executor_;
};

} // namespace vantor
