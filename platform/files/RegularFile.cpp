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

// Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
constexpr int readFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

} // namespace

std::optional<FileSnapshot> readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    const FileDescriptor fd(::open(path.c_str(), readFlags));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    FileSnapshot snapshot{std::string(), stampFrom(info)};
    snapshot.bytes.resize(std::min(static_cast<std::size_t>(info.st_size), limit));
    std::size_t done = 0;
    while (done < limit) {
        if (done == snapshot.bytes.size()) {
            snapshot.bytes.resize(std::min(done + 4096, limit)); // the file may have grown since fstat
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
    return snapshot;
}

std::optional<FileSnapshot> readWholeRegularFile(const std::filesystem::path& path, std::size_t limit) {
    FileSnapshot snapshot;
    const FileRead read = readWholeRegularFileAt(AT_FDCWD, path.c_str(), limit, snapshot.bytes);
    if (read.result != FileReadResult::read && read.result != FileReadResult::overLimit) {
        return std::nullopt;
    }
    snapshot.stamp = read.stamp;
    snapshot.overLimit = read.result == FileReadResult::overLimit;
    return snapshot;
}

std::optional<FileStamp> stampAt(int folder, const char* name) {
    struct stat info {};
    if (::fstatat(folder, name, &info, 0) != 0) {
        return std::nullopt;
    }
    return stampFrom(info);
}

FileRead readWholeRegularFileAt(int folder, const char* name, std::size_t limit, std::string& buffer) {
    buffer.clear();
    const FileDescriptor fd(::openat(folder, name, readFlags));
    if (!fd) {
        // Whether a file stands there that cannot be opened (a socket, no permission).
        return {stampAt(folder, name) ? FileReadResult::unreadable : FileReadResult::gone, {}};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {FileReadResult::unreadable, {}};
    }
    return readOpenedRegularFile(fd.get(), stampFrom(info), limit, buffer);
}

FileRead readOpenedRegularFile(int file, const FileStamp& stamp, std::size_t limit, std::string& buffer) {
    buffer.clear();
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(stamp.size, 0));
    if (size > limit) {
        return {FileReadResult::overLimit, stamp};
    }
    // One byte past the limit tells a file that has grown over it since fstat; one byte past
    // the size, a file that has grown at all.
    const std::size_t wanted = limit < std::numeric_limits<std::size_t>::max() ? limit + 1 : limit;
    buffer.resize(std::min(size + 1, wanted));
    std::size_t done = 0;
    while (done < wanted) {
        if (done == buffer.size()) {
            buffer.resize(std::min(done + std::max<std::size_t>(done, 4096), wanted));
        }
        const std::size_t asked = buffer.size() - done;
        const ssize_t got = ::read(file, buffer.data() + done, asked);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            buffer.clear();
            return {FileReadResult::unreadable, {}};
        }
        done += static_cast<std::size_t>(got);
        // A regular file gives less than asked only at its end: once the size that fstat
        // told is read, that is the end; a file that shrank since is read until a read
        // gives nothing.
        if (got == 0 || (static_cast<std::size_t>(got) < asked && done >= size)) {
            break;
        }
    }
    buffer.resize(done);
    if (done > limit) {
        buffer.clear();
        return {FileReadResult::overLimit, stamp};
    }
    return {FileReadResult::read, stamp};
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
