#pragma once

// Serialises the writers of one settings file; used inside this module only.

#include <filesystem>

#include "platform/files/FileDescriptor.h"

namespace vantor {

// An exclusive advisory lock (flock) on the file's folder, held for the life of the object,
// so that two processes (or two stores) writing the same settings file take turns: each
// reads the file, merges its change and replaces the file before the other reads. Holds
// nothing when the folder cannot be opened; the write then reports its own error.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file);

private:
    files::FileDescriptor fd_; // closing it releases the lock
};

} // namespace vantor
