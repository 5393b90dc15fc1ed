#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantor {

// The XDG base directories and current desktops that the desktop's lookups go through.
struct XdgDirectories {
    std::filesystem::path configHome;
    std::vector<std::filesystem::path> configDirs;
    std::filesystem::path dataHome;
    std::vector<std::filesystem::path> dataDirs;
    std::vector<std::string> currentDesktops; // lower-case, most preferred first

    // From $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME, $XDG_DATA_DIRS,
    // $XDG_CURRENT_DESKTOP and $HOME, with the defaults of the base-directory rules.
    static XdgDirectories fromEnvironment();

    // The "applications" folders where desktop entries live, most important first.
    std::vector<std::filesystem::path> applicationDirs() const;
};

} // namespace vantor
