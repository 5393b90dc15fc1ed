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
};

// The stamp of the file at `path`, symbolic links followed; none when it is gone.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

// The content of a regular file (symbolic links followed), at most `limit` bytes of it. None
// when there is no such file, it is no regular file (a FIFO, a device, a folder: these are
// never waited on) or it cannot be read.
std::optional<FileSnapshot> readRegularFile(const std::filesystem::path& path,
                                            std::size_t limit = static_cast<std::size_t>(-1));

// The file a chain of symbolic links ends at (which need not exist yet); `path` itself when
// it is no link. Throws std::system_error for a chain too long or a link that cannot be read.
std::filesystem::path linkTarget(const std::filesystem::path& path);

} // namespace vantor::files
