#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// A file of "[Group]" headers and "key=value" lines, as desktop entries and the MIME
// application lists are written. Values are kept raw: escapes are the reader's business.
class KeyFile {
public:
    using Group = std::map<std::string, std::string, std::less<>>;

    // The file's groups; an empty file when it cannot be read.
    static KeyFile read(const std::filesystem::path& path);
    static KeyFile parse(std::string_view text);

    std::optional<std::string> value(std::string_view group, std::string_view key) const;
    const Group* group(std::string_view name) const;

private:
    std::map<std::string, Group, std::less<>> groups_;
};

} // namespace vantor
