#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileDescriptor.h"

namespace vantor::store {

// What changed in the watched folders since the store last looked.
struct FolderChanges {
    // Folders came, went or moved, or changes were lost: everything must be read again.
    bool rescan = false;
    // The names of the files that changed, by watched folder.
    std::map<std::filesystem::path, std::set<std::string>> files;

    void merge(FolderChanges other);
};

// Watches the folders under a root with inotify and calls `onChange` on its own thread with
// every batch of changes in them (files created, written, moved, removed; folders likewise).
// The root itself is watched for from its nearest existing ancestor, so that a root made or
// made again after the start is noticed.
class FolderWatcher {
public:
    FolderWatcher(std::filesystem::path root, std::function<void(FolderChanges)> onChange);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Starts watching a folder under the root; nothing when it cannot be watched.
    void watch(const std::filesystem::path& folder);
    // Stops watching every folder but these, after a look at all of them, and watches the
    // way to the root when it is missing. Returns whether the next folder on that way exists
    // already (made before it was watched), so that the folders must be looked at again.
    bool keepOnly(const std::vector<std::filesystem::path>& folders);

private:
    void run();
    void drain();
    // Forgets the watches of a folder and every folder below it. Needs the lock.
    void forget(const std::filesystem::path& folder);
    // Watches the root's nearest existing ancestor; see keepOnly. Needs the lock.
    bool watchWayToRoot();

    const std::filesystem::path root_;
    std::function<void(FolderChanges)> onChange_;
    files::FileDescriptor inotifyFd_;
    files::FileDescriptor stopFd_;
    std::mutex mutex_;
    std::map<int, std::filesystem::path> folders_; // by watch descriptor
    std::map<std::filesystem::path, int> watched_;
    int ancestorWd_ = -1;
    std::filesystem::path ancestor_;
    std::thread thread_;
};

} // namespace vantor::store
