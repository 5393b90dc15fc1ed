#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/script/CalendarViewMode.h"
#include "core/services/Command.h"

namespace vantor {

// The command showing the calendar application at a date (the setting
// "calendar_app_command"): a list of texts, the program first, in which "{date}" stands for
// the date in ISO form ("2026-03-05"), which calendar programs parse, "{date_text}" for the
// date as the user's locale writes it in full, and "{view}" for "day" or "month".

// The date as the placeholders give it.
struct CommandDate {
    std::string iso;  // "2026-03-05"
    std::string text; // "Thursday, March 5, 2026"
};

// The command with its placeholders filled in; each text stays one argument whatever the
// date text holds. None when the list is empty or names no program.
std::optional<Command> calendarCommand(const std::vector<std::string>& configured, const CommandDate& date,
                                       CalendarViewMode mode);

} // namespace vantor
