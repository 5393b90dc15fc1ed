#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/StringTables.h"

namespace vantor {

// The user's languages for texts, most wanted first: the list in LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG, each as given and without its region ("de_AT.UTF-8" gives "de_AT"
// and "de"), and English last.
std::vector<std::string>
preferredLanguages(const std::function<std::optional<std::string>(const std::string&)>& variable);

// The key's text from the tables in the first of `languages` that has it, else `fallback`,
// filled with the arguments (formatText). Every text is a format, with or without arguments.
std::string translate(const StringTables& tables, std::span<const std::string> languages, std::string_view table,
                      std::string_view key, std::span<const std::string> arguments, std::string_view fallback);

// translate() over the program's own tables and the user's languages, both found once on
// first use. Safe to call from any thread.
std::string tr(std::string_view table, std::string_view key, std::span<const std::string> arguments,
               std::string_view fallback);

} // namespace vantor
