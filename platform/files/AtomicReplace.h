#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/files/RegularFile.h"

namespace vantor::files {

// The steps of an atomic replacement, in order.
enum class ReplaceStep : std::uint8_t {
    temporaryCreated, // the temporary file exists, empty
    partiallyWritten, // half of the new content is in the temporary file
    written,          // all of it, not yet flushed to disk
    synced,           // flushed, not yet in place
    replaced,         // the new file is in place: the write has landed; the folder is not yet flushed
};

// A replacement that did not land: the file is as it was.
class ReplaceError : public std::runtime_error {
public:
    enum class Kind : std::uint8_t {
        io,       // the file system refused
        conflict, // the file was not the one expected when the new one was put in place
    };
    ReplaceError(Kind kind, const std::string& message, int systemError = 0) :
          std::runtime_error(message), kind_(kind), systemError_(systemError) {}
    Kind kind() const noexcept { return kind_; }
    // The system's error number (errno) behind an io failure, 0 when there is none.
    int systemError() const noexcept { return systemError_; }

private:
    Kind kind_;
    int systemError_;
};

struct ReplaceOptions {
    // When set, the file must exist, and the file that the new one displaces must be the one
    // this accepts: else the displaced file is put back and the replacement is a conflict.
    std::function<bool(const FileStamp& displaced)> expected;
    // The permissions of a file that did not exist; a replaced file keeps its own.
    mode_t newFileMode = 0600;
    // Called at each step; a test throws here to interrupt the replacement.
    std::function<void(ReplaceStep)> stepHook;
    // Flushes the folder after the replacement (the file descriptor of the open folder);
    // false with errno set on failure. fsync when none.
    std::function<bool(int folder)> syncFolder;
    // Receives a line about what went wrong after the replacement landed (a folder that could
    // not be flushed). Required for such news not to be lost: nothing is printed when none.
    std::function<void(const std::string&)> warning;
};

// Replaces the file at `path` by `content` in one step: a temporary file in the same folder,
// written and flushed, is put in place and then the folder is flushed. A symbolic link is
// followed, and the file it ends at is replaced; a missing file (and its folder) is made.
// Putting the file in place is the commit point: what fails before it throws ReplaceError and
// leaves the old file and no temporary file; what fails after it is a warning, as the write
// has landed. With `expected` set, another program's change that lands while this one is
// written is never overwritten.
void replaceFile(const std::filesystem::path& path, const std::string& content, const ReplaceOptions& options = {});

} // namespace vantor::files
