#include "platform/eventstore/internal/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vantor::store {
namespace {

constexpr std::uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                        IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderWatcher::FolderWatcher(std::function<void()> onChange) : onChange_(std::move(onChange)) {
    inotifyFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stopFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotifyFd_ < 0 || stopFd_ < 0) {
        const std::string reason = std::strerror(errno);
        if (inotifyFd_ >= 0) {
            ::close(inotifyFd_);
        }
        if (stopFd_ >= 0) {
            ::close(stopFd_);
        }
        throw std::runtime_error("Cannot watch the calendar folders: " + reason);
    }
    thread_ = std::thread([this] { run(); });
}

FolderWatcher::~FolderWatcher() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopFd_, &one, sizeof one);
    thread_.join();
    ::close(inotifyFd_);
    ::close(stopFd_);
}

void FolderWatcher::watch(const std::filesystem::path& folder) {
    const std::lock_guard lock(mutex_);
    if (watched_.count(folder.string()) != 0) {
        return;
    }
    const int wd = ::inotify_add_watch(inotifyFd_, folder.c_str(), watchedEvents);
    if (wd < 0) {
        return;
    }
    folders_[wd] = folder.string();
    watched_.insert(folder.string());
}

void FolderWatcher::run() {
    std::array<pollfd, 2> fds{pollfd{inotifyFd_, POLLIN, 0}, pollfd{stopFd_, POLLIN, 0}};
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
            onChange_();
        }
    }
}

void FolderWatcher::drain() {
    alignas(inotify_event) std::array<char, 16384> buffer{};
    while (true) {
        const ssize_t length = ::read(inotifyFd_, buffer.data(), buffer.size());
        if (length <= 0) {
            return;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            if ((event.mask & IN_IGNORED) != 0) {
                // The folder is gone: forget it, so that a new one of that name is watched again.
                const std::lock_guard lock(mutex_);
                if (const auto found = folders_.find(event.wd); found != folders_.end()) {
                    watched_.erase(found->second);
                    folders_.erase(found);
                }
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

} // namespace vantor::store
