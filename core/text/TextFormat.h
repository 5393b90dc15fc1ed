#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vantor {

// Fills a printf-style format with text arguments: "%@" takes the next argument, "%2$@" the
// second, "%%" is a percent sign. A conversion with no argument to take ("%@" past the last
// argument, "%d", a lone "%") stays in the text as written; nothing is ever read beyond the
// arguments given.
std::string formatText(std::string_view format, std::span<const std::string> arguments);

} // namespace vantor
