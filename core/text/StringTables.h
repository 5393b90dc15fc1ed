#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantor {

// Strings tables by name and language, each mapping a key to its text.
class StringTables {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    void add(const std::string& table, const std::string& language, Entries entries);

    // The key's text in the first of `languages` whose table has it; none when none has it.
    std::optional<std::string_view> lookup(std::string_view table, std::span<const std::string> languages,
                                           std::string_view key) const;

    // The tables compiled into the program from resources/strings/, parsed on first use; a
    // malformed entry is reported on the standard error stream and left out.
    static const StringTables& bundled();

private:
    std::map<std::string, Entries, std::less<>> tables_; // by "<table>.<language>"
};

} // namespace vantor
