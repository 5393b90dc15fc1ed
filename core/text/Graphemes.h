#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

// Texts measured in user-perceived characters (extended grapheme clusters): "é" written as
// e and a combining accent, a flag or a family emoji each count as one. Invalid UTF-8 counts
// byte by byte as the replacement characters it decodes to.
std::size_t graphemeCount(std::string_view utf8);

// The first `count` user-perceived characters of the text; the whole text when it has fewer.
std::string graphemePrefix(std::string_view utf8, std::size_t count);

} // namespace vantor
