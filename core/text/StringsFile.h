#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// The entries of a strings file: lines `"key" = "text";` with the escapes \" \\ \n and \t,
// and comments in /* */ or after //. A malformed entry is reported and skipped.
struct StringsFile {
    std::map<std::string, std::string, std::less<>> entries;
    std::vector<std::string> errors; // "line 12: ..."

    static StringsFile parse(std::string_view content);
};

} // namespace vantor
