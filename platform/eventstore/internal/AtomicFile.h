#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/eventstore/WriteStep.h"

namespace vantor::store {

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

std::uint64_t contentHash(const std::string& bytes);

// The file's content; none when it cannot be opened or read.
std::optional<FileSnapshot> readSnapshot(const std::filesystem::path& path);

// The file's stamp; none when it is gone.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

// Whether a file name is one of the temporary files that replaceFile makes.
bool isTemporaryFileName(const std::string& name);

// Replaces `target` by `content`: a temporary file in the same folder, written, flushed and
// renamed over the target, then the folder flushed. Refuses (StoreError conflict) when the
// target's stamp is no longer `expected` just before the rename. On any failure before the
// rename the target is untouched and the temporary file is gone. Throws StoreError.
void replaceFile(const std::filesystem::path& target, const std::string& content, const FileStamp& expected,
                 const std::function<void(WriteStep)>& stepHook);

} // namespace vantor::store
