#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace vantor::store {

// Watches folders with inotify and calls `onChange` on its own thread for every batch of
// changes in them (files created, written, moved, removed; folders likewise).
class FolderWatcher {
public:
    explicit FolderWatcher(std::function<void()> onChange);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Starts watching a folder; nothing when it is watched already or cannot be watched.
    void watch(const std::filesystem::path& folder);

private:
    void run();
    void drain();

    std::function<void()> onChange_;
    int inotifyFd_ = -1;
    int stopFd_ = -1;
    std::mutex mutex_;
    std::map<int, std::string> folders_; // by watch descriptor
    std::set<std::string> watched_;
    std::thread thread_;
};

} // namespace vantor::store
