#include "platform/settingsstore/FolderLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

namespace vantor {

FolderLock::FolderLock(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    fd_.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd_) return;
    while (::flock(fd_.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            fd_.reset();
            return;
        }
    }
}

} // namespace vantor
