#include "platform/desktop/AutoLauncher.h"

#include <string>
#include <system_error>

#include "platform/desktop/DesktopExec.h"
#include "platform/desktop/KeyFile.h"
#include "platform/files/AtomicReplace.h"
#include "platform/log/Log.h"
#include "platform/rx/operators/Creation.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// Replaces the file in one step (through a symbolic link, the file it ends at).
void replaceFile(const fs::path& path, const std::string& text) {
    files::ReplaceOptions options;
    options.newFileMode = 0644;
    options.warning = [](const std::string& line) { log::warning("Launch at login: " + line); };
    files::replaceFile(path, text, options);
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

AutoLauncher::AutoLauncher(fs::path entryPath, fs::path executable, std::optional<fs::path> calendarFolder) :
      entryPath_(std::move(entryPath)), executable_(std::move(executable)), calendarFolder_(std::move(calendarFolder)) {
}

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

std::optional<fs::path> AutoLauncher::calendarFolderToKeep(const std::optional<std::string>& variable) {
    if (!variable || variable->empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    fs::path folder = fs::absolute(*variable, ec);
    if (ec) {
        throw std::system_error(ec, "cannot make the calendar folder " + *variable + " absolute");
    }
    return folder.lexically_normal();
}

std::vector<std::string> AutoLauncher::command() const {
    if (!calendarFolder_) {
        return {executable_.string()};
    }
    return {"env", "VANTOR_CALENDAR_DIR=" + calendarFolder_->string(), executable_.string()};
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
                             "Exec=" +
                             execValue(command()) +
                             "\n"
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
