#pragma once

#include <filesystem>

#include "core/services/XdgDirectories.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"

namespace vantor {

// The launch-at-login switch: an XDG autostart entry that starts this program when the
// user logs in. The state lives in the entry itself and is read back from it every time.
// Used on the main thread.
class AutoLauncher {
public:
    // entryPath: the autostart entry to write and remove; executable: the program it starts.
    AutoLauncher(std::filesystem::path entryPath, std::filesystem::path executable);

    // $XDG_CONFIG_HOME/autostart/vantor-calendar.desktop.
    static std::filesystem::path defaultEntryPath(const XdgDirectories& dirs);
    // The running program, as the entry should start it.
    static std::filesystem::path currentExecutable();

    // Whether the entry exists and the desktop has not switched it off.
    bool isEnabled() const;
    // Writes or removes the entry unless it already says so; a failure prints one line and
    // changes nothing. Every assignment tells the observers the state read back after it.
    void setEnabled(bool enabled);
    // Reads the entry again and tells the observers, for changes made outside the program.
    void refresh();

    // The state at subscription, then the state read back after each assignment and refresh.
    rx::Observable<bool> isEnabledObservable() const;

private:
    void writeEntry() const;
    void removeEntry() const;

    std::filesystem::path entryPath_;
    std::filesystem::path executable_;
    rx::PublishSubject<bool> readBack_;
};

} // namespace vantor
