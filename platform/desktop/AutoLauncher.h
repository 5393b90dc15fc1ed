#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/services/LaunchAtLoginProviding.h"
#include "platform/desktop/XdgDirectories.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"

namespace vantor {

// Launch at login on Linux: an XDG autostart entry that starts this program when the user
// logs in. The state lives in the entry itself and is read back from it every time.
// Used on the main thread.
class AutoLauncher final : public LaunchAtLoginProviding {
public:
    // entryPath: the autostart entry to write and remove; executable: the program it starts;
    // calendarFolder: when set, the entry starts the program with VANTOR_CALENDAR_DIR naming
    // that folder, so it opens the same calendars at login.
    AutoLauncher(std::filesystem::path entryPath, std::filesystem::path executable,
                 std::optional<std::filesystem::path> calendarFolder = std::nullopt);

    // $XDG_CONFIG_HOME/autostart/vantor-calendar.desktop.
    static std::filesystem::path defaultEntryPath(const XdgDirectories& dirs);
    // The running program, as the entry should start it.
    static std::filesystem::path currentExecutable();
    // The calendar folder to pass on, from the value of VANTOR_CALENDAR_DIR the program was
    // started with: made absolute, since the desktop starts the entry in another folder;
    // none when the variable was unset or empty.
    static std::optional<std::filesystem::path> calendarFolderToKeep(const std::optional<std::string>& variable);
    // The arguments the entry's Exec runs.
    std::vector<std::string> command() const;

    // Whether the entry exists and the desktop has not switched it off.
    bool isEnabled() const override;
    // Writes or removes the entry unless it already says so; a failure prints one line and
    // changes nothing. Every assignment tells the observers the state read back after it.
    void setEnabled(bool enabled) override;
    // Reads the entry again and tells the observers, for changes made outside the program.
    void refresh() override;

    // The state at subscription, then the state read back after each assignment and refresh.
    rx::Observable<bool> isEnabledObservable() const override;

private:
    void writeEntry() const;
    void removeEntry() const;

    std::filesystem::path entryPath_;
    std::filesystem::path executable_;
    std::optional<std::filesystem::path> calendarFolder_;
    rx::PublishSubject<bool> readBack_;
};

} // namespace vantor
