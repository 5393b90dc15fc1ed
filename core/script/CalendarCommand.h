#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/script/CalendarViewMode.h"
#include "core/services/Command.h"

namespace vantor {

// The stored setting that holds the command showing the calendar application at a date:
// a list of texts, the program first, in which "{date}" stands for the date's full-style
// text and "{view}" for "day" or "month".
inline constexpr std::string_view calendarAppCommandKey = "calendar_app_command";

// The command with its placeholders filled in; each text stays one argument whatever the
// date text holds. None when the list is empty or names no program.
std::optional<Command> calendarCommand(const std::vector<std::string>& configured, std::string_view dateText,
                                       CalendarViewMode mode);

} // namespace vantor
