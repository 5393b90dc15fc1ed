#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/eventstore/WriteStep.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TemporaryFiles.h"

namespace vantor::store {

using files::FileSnapshot;
using files::FileStamp;
using files::isTemporaryFileName;
using files::stampOf;

std::uint64_t contentHash(const std::string& bytes);

// The content of an item file; none when it cannot be opened or read, or is no regular file.
// A file larger than maxItemBytes is not read at all: its snapshot has `overLimit` set.
std::optional<FileSnapshot> readSnapshot(const std::filesystem::path& path);

// How an item file is written, besides its content.
struct ReplaceHooks {
    std::function<void(WriteStep)> step;
    std::function<bool(int folder)> syncFolder; // fsync when none
    std::function<void(const std::string&)> warning;
};

// Replaces `target` (through a symbolic link, the file it ends at) by `content` atomically.
// Refuses (StoreError conflict) when the file it displaces is not the one of stamp `expected`,
// putting that file back. What fails before the new file is in place throws StoreError and
// leaves the target and no temporary file; a folder that cannot be flushed afterwards is a
// warning, since the write has landed.
void replaceFile(const std::filesystem::path& target, const std::string& content, const FileStamp& expected,
                 const ReplaceHooks& hooks);

// Writes a new file at `target` as replaceFile writes one. Refuses (StoreError conflict) when a
// file is there already.
void createFile(const std::filesystem::path& target, const std::string& content, const ReplaceHooks& hooks);

} // namespace vantor::store
