#pragma once

#include <span>
#include <string_view>

namespace vantor {

// One strings file as it was compiled into the program.
struct EmbeddedStringTable {
    std::string_view table;    // "Localizable"
    std::string_view language; // "en", "de", "pt_BR"
    std::string_view content;  // the file's text
};

// Every strings file of resources/strings/.
std::span<const EmbeddedStringTable> embeddedStringTables();

} // namespace vantor
