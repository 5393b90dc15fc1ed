#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantor::files {

// Whether a file name is one of the temporary files that replaceFile makes (or that earlier
// versions made). They start with a dot.
bool isTemporaryFileName(std::string_view name);

// The name of a new temporary file for this process, before mkostemp fills in the X's. Short
// and of a fixed length, so that a file whose own name is near the length limit can be
// replaced.
std::string temporaryFileTemplate();

// Removes the temporary file `name` in `folder` when a write that was killed left it: its
// writer is gone and it has not been touched for `minimumAge`. Leaves every other file alone.
// Returns whether it removed the file.
bool removeIfAbandoned(const std::filesystem::path& folder, std::string_view name,
                       std::chrono::seconds minimumAge = std::chrono::seconds(30));

// The temporary files of this process's writes under way, so that a write given up when the
// program quits leaves none behind. `TemporaryFileRecord` notes one for its lifetime.
class TemporaryFileRecord {
public:
    explicit TemporaryFileRecord(std::filesystem::path path);
    ~TemporaryFileRecord();
    TemporaryFileRecord(const TemporaryFileRecord&) = delete;
    TemporaryFileRecord& operator=(const TemporaryFileRecord&) = delete;

private:
    std::filesystem::path path_;
};

// Gives up every write under way: removes their temporary files now (the write then fails, and
// the file it was to replace stays as it was). For quitting.
void removeUnfinishedTemporaryFiles();

} // namespace vantor::files
