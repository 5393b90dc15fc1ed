#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// What the field codes of an Exec value stand for when an application is started alone,
// without files or URLs.
struct ExecFields {
    std::string name;     // %c
    std::string icon;     // %i, as "--icon" and the icon when set
    std::string location; // %k
};

// The arguments of a desktop entry's Exec value: the string escapes undone, the quoting
// rules applied, and the file and URL field codes dropped. None when a quote is left open
// or no program remains.
std::optional<std::vector<std::string>> execArguments(std::string_view exec, const ExecFields& fields);

// The Exec value that runs exactly these arguments; the inverse of execArguments.
std::string execValue(const std::vector<std::string>& arguments);

} // namespace vantor
