#include "platform/desktop/XdgMimeApps.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

#include "platform/desktop/KeyFile.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entries(const std::optional<std::string>& list) {
    std::vector<std::string> ids;
    if (!list) {
        return ids;
    }
    std::size_t begin = 0;
    while (begin < list->size()) {
        const std::size_t end = std::min(list->find(';', begin), list->size());
        if (end > begin) {
            ids.push_back(list->substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return ids;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// An identifier "a-b-c.desktop" names "a-b-c.desktop", "a/b-c.desktop", "a/b/c.desktop", ...
std::optional<fs::path> findEntry(const fs::path& dir, std::string_view id) {
    if (isRegularFile(dir / id)) {
        return dir / id;
    }
    for (std::size_t dash = id.find('-'); dash != std::string_view::npos; dash = id.find('-', dash + 1)) {
        const fs::path sub = dir / id.substr(0, dash);
        if (isDirectory(sub)) {
            if (auto found = findEntry(sub, id.substr(dash + 1))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

bool isHidden(const fs::path& entry) { return KeyFile::read(entry).value("Desktop Entry", "Hidden") == "true"; }

// "mimeapps.list" with the desktop-specific lists before it, in one folder.
void appendLists(std::vector<fs::path>& files, const fs::path& dir, const std::vector<std::string>& desktops) {
    for (const std::string& desktop : desktops) {
        files.push_back(dir / (desktop + "-mimeapps.list"));
    }
    files.push_back(dir / "mimeapps.list");
}

} // namespace

XdgMimeApps::XdgMimeApps(XdgDirectories dirs) : dirs_(std::move(dirs)) {}

std::optional<fs::path> XdgMimeApps::defaultApplication(std::string_view mimeType) const {
    if (auto chosen = firstDefault(mimeType)) {
        return chosen;
    }
    return firstAssociation(mimeType);
}

std::optional<fs::path> XdgMimeApps::desktopEntry(std::string_view desktopId) const {
    if (desktopId.empty() || desktopId.find('/') != std::string_view::npos || desktopId.starts_with('.')) {
        return std::nullopt;
    }
    for (const fs::path& dir : dirs_.applicationDirs()) {
        if (auto found = findEntry(dir, desktopId)) {
            // The first entry with the identifier decides, hidden or not.
            return isHidden(*found) ? std::nullopt : found;
        }
    }
    return std::nullopt;
}

bool XdgMimeApps::isInstalledEntry(const fs::path& path) const {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(path, ec);
    if (ec || file.extension() != ".desktop") {
        return false;
    }
    for (const fs::path& dir : dirs_.applicationDirs()) {
        const fs::path root = fs::weakly_canonical(dir, ec);
        if (ec) {
            continue;
        }
        const auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (rootEnd == root.end() && fileIt != file.end()) {
            return true;
        }
    }
    return false;
}

std::vector<fs::path> XdgMimeApps::listFiles() const {
    std::vector<fs::path> files;
    appendLists(files, dirs_.configHome, dirs_.currentDesktops);
    for (const fs::path& dir : dirs_.configDirs) {
        appendLists(files, dir, dirs_.currentDesktops);
    }
    for (const fs::path& dir : dirs_.applicationDirs()) {
        appendLists(files, dir, dirs_.currentDesktops);
    }
    return files;
}

std::optional<fs::path> XdgMimeApps::firstDefault(std::string_view mimeType) const {
    for (const fs::path& file : listFiles()) {
        for (const std::string& id : entries(KeyFile::read(file).value("Default Applications", mimeType))) {
            if (auto entry = desktopEntry(id)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

std::optional<fs::path> XdgMimeApps::firstAssociation(std::string_view mimeType) const {
    // Lists and caches in order of importance; a removal hides the association in
    // the same and every less important place.
    std::vector<std::pair<fs::path, const char*>> sources;
    std::vector<fs::path> configLists;
    appendLists(configLists, dirs_.configHome, dirs_.currentDesktops);
    for (const fs::path& dir : dirs_.configDirs) {
        appendLists(configLists, dir, dirs_.currentDesktops);
    }
    for (const fs::path& file : configLists) {
        sources.emplace_back(file, "Added Associations");
    }
    for (const fs::path& dir : dirs_.applicationDirs()) {
        std::vector<fs::path> lists;
        appendLists(lists, dir, dirs_.currentDesktops);
        for (const fs::path& file : lists) {
            sources.emplace_back(file, "Added Associations");
        }
        sources.emplace_back(dir / "mimeinfo.cache", "MIME Cache");
    }
    std::set<std::string, std::less<>> removed;
    for (const auto& [path, group] : sources) {
        const KeyFile file = KeyFile::read(path);
        for (std::string& id : entries(file.value("Removed Associations", mimeType))) {
            removed.insert(std::move(id));
        }
        for (const std::string& id : entries(file.value(group, mimeType))) {
            if (removed.contains(id)) {
                continue;
            }
            if (auto entry = desktopEntry(id)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

} // namespace vantor
