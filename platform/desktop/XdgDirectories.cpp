#include "platform/desktop/XdgDirectories.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vantor {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string(value);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(separator, begin), text.size());
        if (end > begin) {
            parts.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return parts;
}

// An absolute path from the variable, else the fallback; relative values are invalid there.
std::filesystem::path directory(const char* name, const std::filesystem::path& fallback) {
    const std::filesystem::path value = environment(name);
    return value.is_absolute() ? value : fallback;
}

std::vector<std::filesystem::path> directoryList(const char* name, const std::string& fallback) {
    std::vector<std::filesystem::path> dirs;
    for (const std::string& part : split(environment(name), ':')) {
        if (std::filesystem::path(part).is_absolute()) {
            dirs.emplace_back(part);
        }
    }
    if (dirs.empty()) {
        for (const std::string& part : split(fallback, ':')) {
            dirs.emplace_back(part);
        }
    }
    return dirs;
}

} // namespace

XdgDirectories XdgDirectories::fromEnvironment() {
    const std::filesystem::path home = environment("HOME");
    XdgDirectories dirs;
    dirs.configHome = directory("XDG_CONFIG_HOME", home / ".config");
    dirs.configDirs = directoryList("XDG_CONFIG_DIRS", "/etc/xdg");
    dirs.dataHome = directory("XDG_DATA_HOME", home / ".local/share");
    dirs.dataDirs = directoryList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    for (std::string desktop : split(environment("XDG_CURRENT_DESKTOP"), ':')) {
        std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        dirs.currentDesktops.push_back(desktop);
    }
    return dirs;
}

std::vector<std::filesystem::path> XdgDirectories::applicationDirs() const {
    std::vector<std::filesystem::path> result{dataHome / "applications"};
    for (const std::filesystem::path& dir : dataDirs) {
        result.push_back(dir / "applications");
    }
    return result;
}

} // namespace vantor
