#include "core/services/AutoLauncher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/services/DesktopExec.h"
#include "core/services/KeyFile.h"
#include "platform/rx/operators/Creation.h"
#include "platform/log/Log.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void writeAll(int fd, const std::string& text, const fs::path& path) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throwErrno("cannot write " + path.string());
        }
        written += static_cast<std::size_t>(n);
    }
}

// Replaces the file in one step: a temporary file beside it, flushed, then renamed over it.
void replaceFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        throwErrno("cannot create a file in " + path.parent_path().string());
    }
    try {
        writeAll(fd, text, temporary);
        if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
            throwErrno("cannot write " + temporary);
        }
        if (::close(fd) != 0) {
            ::unlink(temporary.c_str());
            throwErrno("cannot write " + temporary);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        throwErrno("cannot replace " + path.string());
    }
}

bool readEnabled(const fs::path& entryPath) {
    std::error_code ec;
    if (!fs::is_regular_file(entryPath, ec)) {
        return false;
    }
    const KeyFile entry = KeyFile::read(entryPath);
    return entry.value("Desktop Entry", "Hidden") != "true" &&
           entry.value("Desktop Entry", "X-GNOME-Autostart-enabled") != "false";
}

} // namespace

AutoLauncher::AutoLauncher(fs::path entryPath, fs::path executable)
    : entryPath_(std::move(entryPath)), executable_(std::move(executable)) {}

fs::path AutoLauncher::defaultEntryPath(const XdgDirectories& dirs) {
    return dirs.configHome / "autostart" / "vantor-calendar.desktop";
}

fs::path AutoLauncher::currentExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        throw std::system_error(ec, "cannot find the running program");
    }
    return exe;
}

bool AutoLauncher::isEnabled() const { return readEnabled(entryPath_); }

void AutoLauncher::setEnabled(bool enabled) {
    if (isEnabled() != enabled) {
        try {
            enabled ? writeEntry() : removeEntry();
        } catch (const std::exception& error) {
            log::warning(std::string("Launch at login could not be ") + (enabled ? "enabled" : "disabled") + ": " +
                         error.what());
        }
    }
    refresh();
}

void AutoLauncher::refresh() { readBack_.onNext(isEnabled()); }

rx::Observable<bool> AutoLauncher::isEnabledObservable() const {
    return rx::create<bool>([entryPath = entryPath_, readBack = readBack_](const rx::Observer<bool>& observer) {
        observer.onNext(readEnabled(entryPath));
        return readBack.subscribe(observer);
    });
}

void AutoLauncher::writeEntry() const {
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Vantor Calendar\n"
                             "Exec=" + execValue({executable_.string()}) + "\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n";
    replaceFile(entryPath_, text);
}

void AutoLauncher::removeEntry() const {
    std::error_code ec;
    fs::remove(entryPath_, ec);
    if (ec) {
        throw std::system_error(ec, "cannot remove " + entryPath_.string());
    }
}

} // namespace vantor
