#include "platform/desktop/ChildReaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace vantor {

ChildReaper::ChildReaper() {
    wakeFd_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wakeFd_) throw std::runtime_error("cannot make an event descriptor for collecting child processes");
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

ChildReaper::~ChildReaper() {
    thread_.request_stop();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_.get(), &one, sizeof one);
    thread_.join();
}

void ChildReaper::adopt(pid_t pid, int pidFd) {
    {
        const std::lock_guard lock(mutex_);
        children_.push_back({pid, files::FileDescriptor(pidFd)});
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_.get(), &one, sizeof one);
}

void ChildReaper::run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        std::vector<pollfd> fds{pollfd{wakeFd_.get(), POLLIN, 0}};
        {
            const std::lock_guard lock(mutex_);
            for (const Child& child : children_)
                fds.push_back(pollfd{child.fd.get(), POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd_.get(), &count, sizeof count);
        }
        const std::lock_guard lock(mutex_);
        std::erase_if(children_, [](const Child& child) {
            int status = 0;
            return ::waitpid(child.pid, &status, WNOHANG) != 0; // erasing closes its descriptor
        });
    }
}

} // namespace vantor
