#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/XdgDirectories.h"

namespace vantor {

// The desktop's choice of application per MIME type, read straight from the
// mimeapps.list files and the mimeinfo.cache files of the XDG directories, as
// `xdg-mime query default` answers it. Only file reads: safe on any thread.
class XdgMimeApps {
public:
    explicit XdgMimeApps(XdgDirectories dirs);

    // The desktop entry of the application that opens the type: the first installed
    // default, else the most preferred installed association; none when there is none.
    std::optional<std::filesystem::path> defaultApplication(std::string_view mimeType) const;

    // Where the installed, not hidden desktop entry with this identifier lives.
    std::optional<std::filesystem::path> desktopEntry(std::string_view desktopId) const;

    // Whether the path lies inside one of the folders that hold the desktop's entries.
    bool isInstalledEntry(const std::filesystem::path& path) const;

private:
    std::vector<std::filesystem::path> listFiles() const;
    std::optional<std::filesystem::path> firstDefault(std::string_view mimeType) const;
    std::optional<std::filesystem::path> firstAssociation(std::string_view mimeType) const;

    XdgDirectories dirs_;
};

} // namespace vantor
