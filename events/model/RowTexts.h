#pragma once

#include <string>
#include <string_view>

namespace vantor {

// The text before its first line break (LF, VT, FF, CR, NEL, LS or PS), or all of it.
std::string_view firstLine(std::string_view text);

// The text without white space and line breaks at either end.
std::string_view trimmed(std::string_view text);

// A row's one-line subtitle from a candidate text: without "https://", trimmed, its first
// line, trimmed again. Empty when nothing is left.
std::string subtitleLine(std::string_view candidate);

// The text with its first character in upper case, as the locale's case rules give it.
std::string capitalizedFirst(const std::string& text);

} // namespace vantor
