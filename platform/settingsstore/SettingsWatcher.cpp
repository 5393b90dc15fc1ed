#include "platform/settingsstore/SettingsWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

namespace vantor {
namespace fs = std::filesystem;

SettingsWatcher::SettingsWatcher(const fs::path& file, std::function<bool(bool quiet)> onChange) :
      fileName_(file.filename().string()), onChange_(std::move(onChange)) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (fs::create_directories(folder, ec)) fs::permissions(folder, fs::perms::owner_all, ec);
    inotifyFd_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    stopFd_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!inotifyFd_ || !stopFd_ ||
        ::inotify_add_watch(inotifyFd_.get(), folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

SettingsWatcher::~SettingsWatcher() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopFd_.get(), &one, sizeof one);
        thread_.join();
    }
}

void SettingsWatcher::run() {
    std::array<pollfd, 2> fds{pollfd{inotifyFd_.get(), POLLIN, 0}, pollfd{stopFd_.get(), POLLIN, 0}};
    bool lookAgainWhenQuiet = false;
    while (true) {
        const int ready = ::poll(fds.data(), fds.size(), lookAgainWhenQuiet ? quietPeriodMilliseconds : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) return;
        if (ready == 0) {
            lookAgainWhenQuiet = false;
            onChange_(true);
        } else if ((fds[0].revents & POLLIN) != 0 && concernsFile()) {
            lookAgainWhenQuiet = onChange_(false);
        }
    }
}

// Reads every waiting event; true when one of them names the file.
bool SettingsWatcher::concernsFile() {
    alignas(inotify_event) std::array<char, 8192> buffer{};
    bool concerns = false;
    while (true) {
        const ssize_t length = ::read(inotifyFd_.get(), buffer.data(), buffer.size());
        if (length <= 0) return concerns;
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            if (event.len > 0) {
                const char* name = buffer.data() + offset + sizeof(inotify_event);
                concerns = concerns || std::string_view(name, ::strnlen(name, event.len)) == fileName_;
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

} // namespace vantor
