#pragma once

#include <cstddef>
#include <string_view>

namespace vantor::store {

// Where the value of an unfolded content line starts: after the first colon outside a quoted
// parameter; npos when the line has no such colon.
std::size_t valueStart(std::string_view line);

} // namespace vantor::store
