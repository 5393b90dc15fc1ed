#pragma once

// Tells when the settings file was replaced or written by anyone; used inside this module only.

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/files/FileDescriptor.h"

namespace vantor {

// Watches the folder of a file with inotify and calls `onChange(false)` on its own thread after
// the file was written and closed or moved into place (an editor's save, another process's
// atomic replace, this process's own writes). When that call returns true (the file looked
// damaged, maybe as another writer was still at it), `onChange(true)` follows once the file
// has been quiet for `quietPeriod`. The folder is created when it does not exist; without
// inotify nothing is reported.
class SettingsWatcher {
public:
    static constexpr int quietPeriodMilliseconds = 500;

    SettingsWatcher(const std::filesystem::path& file, std::function<bool(bool quiet)> onChange);
    // Stops the thread; onChange is not called after this returns.
    ~SettingsWatcher();
    SettingsWatcher(const SettingsWatcher&) = delete;
    SettingsWatcher& operator=(const SettingsWatcher&) = delete;

    bool isWatching() const noexcept { return thread_.joinable(); }

private:
    void run();
    bool concernsFile();

    std::string fileName_;
    std::function<bool(bool quiet)> onChange_;
    files::FileDescriptor inotifyFd_;
    files::FileDescriptor stopFd_;
    std::thread thread_;
};

} // namespace vantor
