#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/eventstore/AccessResult.h"

namespace vantor::store {

// Reads one environment variable; none when unset.
using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
std::optional<std::string> processEnvironment(const std::string& name);

// The folder the calendars live in: $VANTOR_CALENDAR_DIR, else $XDG_DATA_HOME/calendars,
// else ~/.local/share/calendars. Empty variables count as unset.
std::filesystem::path calendarRoot(const EnvironmentReader& environment = processEnvironment);

// Whether the calendars under `root` can be read: granted for a readable folder, else denied
// with the reason (missing, not a folder, no permission) in words that name the folder.
AccessResult accessToRoot(const std::filesystem::path& root);

} // namespace vantor::store
