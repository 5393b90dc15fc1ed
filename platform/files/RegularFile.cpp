#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include "platform/files/FileDescriptor.h"

namespace vantor::files {
namespace {

constexpr int maxLinks = 40; // as the kernel's own bound on a path's links

FileStamp stampFrom(const struct stat& info) {
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return stampFrom(info);
}

namespace {

enum class OverLimit { keepTheStart, readNothing };

std::optional<FileSnapshot> readUpTo(const std::filesystem::path& path, std::size_t limit, OverLimit overLimit) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    FileSnapshot snapshot{std::string(), stampFrom(info)};
    const auto size = static_cast<std::size_t>(info.st_size);
    if (overLimit == OverLimit::readNothing && size > limit) {
        snapshot.overLimit = true;
        return snapshot;
    }
    // One byte past the limit tells a file that has grown over it since fstat.
    const bool checkPast = overLimit == OverLimit::readNothing && limit < std::numeric_limits<std::size_t>::max();
    const std::size_t wanted = checkPast ? limit + 1 : limit;
    snapshot.bytes.resize(std::min(size, wanted));
    std::size_t done = 0;
    while (done < wanted) {
        if (done == snapshot.bytes.size()) {
            snapshot.bytes.resize(std::min(done + 4096, wanted)); // the file may have grown since fstat
        }
        const ssize_t got = ::read(fd.get(), snapshot.bytes.data() + done, snapshot.bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    snapshot.bytes.resize(done);
    if (done > limit) {
        snapshot.bytes = std::string();
        snapshot.overLimit = true;
    }
    return snapshot;
}

} // namespace

std::optional<FileSnapshot> readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    return readUpTo(path, limit, OverLimit::keepTheStart);
}

std::optional<FileSnapshot> readWholeRegularFile(const std::filesystem::path& path, std::size_t limit) {
    return readUpTo(path, limit, OverLimit::readNothing);
}

std::filesystem::path linkTarget(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
            return current;
        }
        if (links == maxLinks) {
            throw std::system_error(ELOOP, std::generic_category(), "cannot follow the links of " + path.string());
        }
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) {
            throw std::system_error(error, "cannot read the link " + current.string());
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
}

} // namespace vantor::files
