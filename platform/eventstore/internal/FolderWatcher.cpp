#include "platform/eventstore/internal/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace vantor::store {
namespace {

constexpr std::uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                       IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// On the root's ancestor only entries coming and going matter.
constexpr std::uint32_t ancestorEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto [end, inner] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

void FolderChanges::merge(FolderChanges other) {
    rescan = rescan || other.rescan;
    for (auto& [folder, names] : other.files) {
        files[folder].merge(names);
    }
}

FolderWatcher::FolderWatcher(std::filesystem::path root, std::function<void(FolderChanges)> onChange) :
      root_(std::move(root)), onChange_(std::move(onChange)) {
    inotifyFd_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    stopFd_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!inotifyFd_ || !stopFd_) {
        const std::string reason = std::strerror(errno);
        throw std::runtime_error("Cannot watch the calendar folders: " + reason);
    }
    thread_ = std::thread([this] { run(); });
}

FolderWatcher::~FolderWatcher() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopFd_.get(), &one, sizeof one);
    thread_.join();
}

void FolderWatcher::watch(const std::filesystem::path& folder) {
    const std::lock_guard lock(mutex_);
    const int wd = ::inotify_add_watch(inotifyFd_.get(), folder.c_str(), folderEvents);
    if (wd < 0) {
        return;
    }
    // The same folder may come back under another name (renamed): the newest name holds.
    if (const auto known = folders_.find(wd); known != folders_.end() && known->second != folder) {
        watched_.erase(known->second);
    }
    if (const auto old = watched_.find(folder); old != watched_.end() && old->second != wd) {
        folders_.erase(old->second);
    }
    folders_[wd] = folder;
    watched_[folder] = wd;
    if (ancestorWd_ >= 0 && folder == root_) {
        ::inotify_rm_watch(inotifyFd_.get(), ancestorWd_);
        ancestorWd_ = -1;
        ancestor_.clear();
    }
}

bool FolderWatcher::keepOnly(const std::vector<std::filesystem::path>& folders) {
    const std::set<std::filesystem::path> keep(folders.begin(), folders.end());
    const std::lock_guard lock(mutex_);
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (keep.count(it->first) == 0) {
            ::inotify_rm_watch(inotifyFd_.get(), it->second);
            folders_.erase(it->second);
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    return watched_.count(root_) == 0 && watchWayToRoot();
}

bool FolderWatcher::watchWayToRoot() {
    std::filesystem::path ancestor = root_.parent_path();
    while (true) {
        const int wd = ::inotify_add_watch(inotifyFd_.get(), ancestor.c_str(), ancestorEvents);
        if (wd >= 0) {
            if (ancestorWd_ >= 0 && ancestorWd_ != wd) {
                ::inotify_rm_watch(inotifyFd_.get(), ancestorWd_);
            }
            ancestorWd_ = wd;
            ancestor_ = ancestor;
            break;
        }
        if (!ancestor.has_parent_path() || ancestor.parent_path() == ancestor) {
            return false;
        }
        ancestor = ancestor.parent_path();
    }
    // The next folder on the way may have been made before the watch: look again then.
    const std::filesystem::path next =
        ancestor / *std::next(root_.begin(), std::distance(ancestor.begin(), ancestor.end()));
    std::error_code error;
    return std::filesystem::exists(next, error);
}

void FolderWatcher::forget(const std::filesystem::path& folder) {
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (isWithin(it->first, folder)) {
            ::inotify_rm_watch(inotifyFd_.get(), it->second);
            folders_.erase(it->second);
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
}

void FolderWatcher::run() {
    std::array<pollfd, 2> fds{pollfd{inotifyFd_.get(), POLLIN, 0}, pollfd{stopFd_.get(), POLLIN, 0}};
    while (true) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            drain();
        }
    }
}

void FolderWatcher::drain() {
    alignas(inotify_event) std::array<char, 16384> buffer{};
    FolderChanges changes;
    bool any = false;
    while (true) {
        const ssize_t length = ::read(inotifyFd_.get(), buffer.data(), buffer.size());
        if (length <= 0) {
            break;
        }
        const std::lock_guard lock(mutex_);
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            const std::string name = event.len > 0 ? std::string(buffer.data() + offset + sizeof event) : std::string();
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                changes.rescan = any = true;
                continue;
            }
            if (event.wd == ancestorWd_) {
                // Only the next folder on the way to the root matters here.
                const bool onTheWay = name.empty() || isWithin(root_, ancestor_ / name);
                if ((event.mask & IN_IGNORED) != 0) {
                    ancestorWd_ = -1;
                    ancestor_.clear();
                }
                if (onTheWay) {
                    changes.rescan = any = true;
                }
                continue;
            }
            const auto folder = folders_.find(event.wd);
            if (folder == folders_.end()) {
                continue; // a watch just forgotten
            }
            const std::filesystem::path path = folder->second;
            any = true;
            if ((event.mask & IN_IGNORED) != 0) {
                watched_.erase(path);
                folders_.erase(folder);
                changes.rescan = true;
            } else if ((event.mask & (IN_MOVE_SELF | IN_DELETE_SELF)) != 0) {
                // Gone, or living elsewhere now: nothing it says from there is about the root.
                forget(path);
                changes.rescan = true;
            } else if ((event.mask & IN_ISDIR) != 0) {
                if ((event.mask & (IN_MOVED_FROM | IN_DELETE)) != 0) {
                    forget(path / name);
                }
                changes.rescan = true;
            } else if (!name.empty()) {
                changes.files[path].insert(name);
            }
        }
    }
    if (any) {
        onChange_(std::move(changes));
    }
}

} // namespace vantor::store
