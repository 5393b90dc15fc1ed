#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::store {

// The longest content line (unfolded) that is read whole: libical's time grows with the square
// of a line's length. Longer lines (an inline attachment, a description of megabytes) are read
// cut to their first keptValueBytes of value.
inline constexpr std::size_t maxLineBytes = 1024 * 1024;
inline constexpr std::size_t keptValueBytes = 64 * 1024;

// The longest content line of a text, unfolded, line ending left out.
std::size_t longestLine(const std::string& text);

// A content line (unfolded, without its line ending) with its value cut to keptValueBytes,
// never inside a character or an escape.
std::string cutLine(std::string_view unfolded);

// A text with every content line longer than maxLineBytes cut by cutLine, and the names of the
// properties cut, in order.
struct CutText {
    std::string text;
    std::vector<std::string> cutNames;
};
CutText withLongLinesCut(const std::string& text);

} // namespace vantor::store
