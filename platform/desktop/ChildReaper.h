#pragma once

#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "platform/files/FileDescriptor.h"

namespace vantor {

// Collects the exit status of child processes that were left running (a calendar application
// started on its own), so that none stays behind as a zombie. One thread waits on the
// children's process descriptors; it stops, without waiting for any child, when the reaper is
// destroyed.
class ChildReaper {
public:
    ChildReaper();
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    // Takes over the child and its process descriptor (closed once the child is collected).
    void adopt(pid_t pid, int pidFd);

private:
    struct Child {
        pid_t pid;
        files::FileDescriptor fd; // closing it leaves the process alone; it is no longer ours to wait for
    };
    void run(const std::stop_token& stop);

    files::FileDescriptor wakeFd_;
    std::mutex mutex_;
    std::vector<Child> children_;
    std::jthread thread_;
};

} // namespace vantor
