#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantor::files {

// Who a file is on disk: it changes with every replacement or rewrite.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A file's content and its stamp, read through one open file.
struct FileSnapshot {
    std::string bytes;
    FileStamp stamp;
    // Only from readWholeRegularFile: the file holds more than the limit, and none of it was
    // kept (`bytes` is empty).
    bool overLimit = false;
};

// The stamp of the file at `path`, symbolic links followed; none when it is gone.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

// The content of a regular file (symbolic links followed), at most `limit` bytes of it. None
// when there is no such file, it is no regular file (a FIFO, a device, a folder: these are
// never waited on) or it cannot be read.
std::optional<FileSnapshot> readRegularFile(const std::filesystem::path& path,
                                            std::size_t limit = static_cast<std::size_t>(-1));

// The whole content of a regular file of at most `limit` bytes, as readRegularFile reads it.
// A larger file costs one fstat: it is not read, and its snapshot has its stamp, no bytes and
// `overLimit` set. Never more than `limit` bytes and one are read, also from a file that grows
// while it is read (then it is over the limit as well).
std::optional<FileSnapshot> readWholeRegularFile(const std::filesystem::path& path, std::size_t limit);

// What a whole read of one file in a folder found.
enum class FileReadResult : std::uint8_t {
    read,       // the content is in the buffer
    overLimit,  // the file holds more than the limit: none of it was kept
    unreadable, // there is a file by that name, but it is no regular file or cannot be opened or read
    gone,       // there is none (a link to none counts as none)
};

struct FileRead {
    FileReadResult result = FileReadResult::gone;
    FileStamp stamp; // of the open file; set for `read` and `overLimit`
};

// The stamp of the file `name` in the open folder `folder` (or of a path, with AT_FDCWD),
// symbolic links followed; none when it is gone. One system call.
std::optional<FileStamp> stampAt(int folder, const char* name);

// Reads the whole of the regular file `name` in the open folder `folder` (or a path, with
// AT_FDCWD) as readWholeRegularFile does, into `buffer`, whose memory is reused: a file whose
// size fstat tells right takes four system calls (openat, fstat, one read, close). The buffer
// is emptied unless the result is `read`.
FileRead readWholeRegularFileAt(int folder, const char* name, std::size_t limit, std::string& buffer);

// The read step of readWholeRegularFileAt on a file opened already, of the stamp that fstat
// gave for it: a file that shrank or grew since is read to its end all the same (a file grown
// over the limit is `overLimit`).
FileRead readOpenedRegularFile(int file, const FileStamp& stamp, std::size_t limit, std::string& buffer);

// The file a chain of symbolic links ends at (which need not exist yet); `path` itself when
// it is no link. Throws std::system_error for a chain too long or a link that cannot be read.
std::filesystem::path linkTarget(const std::filesystem::path& path);

} // namespace vantor::files
