#pragma once

// The settings file on disk; used inside this module only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QJsonObject>

namespace vantor {

class SettingsFile {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Diagnostics = std::function<void(const std::string&)>;

    SettingsFile(std::filesystem::path path, Clock clock, Diagnostics diagnostics);

    const std::filesystem::path& path() const noexcept { return path_; }

    // The largest file that is read; a settings file is a few kilobytes.
    static constexpr std::uintmax_t maximumSize = 4 * 1024 * 1024;

    // The file's object; empty when the file does not exist. A file that cannot be read, is
    // larger than maximumSize or holds no JSON object is moved aside and reported, and the
    // result is empty. A number beyond a double's range reads as the nearest one within it.
    QJsonObject load();

    // The file's object as someone else may have left it, read again while the program runs.
    // None when the file is missing or cannot be read now (the last known values stand). A
    // file that is too large or holds no JSON object may be one that its writer is still
    // writing: with `confirmed` it is moved aside as at load() and the result is empty;
    // without, the result is none and `looksDamaged` tells to look again once it is quiet.
    struct Reread {
        std::optional<QJsonObject> object;
        bool looksDamaged = false;
    };
    Reread reread(bool confirmed);

    // Replaces the file with `object`: a temporary file in the same folder, written and
    // synced, then renamed over the file (through a symbolic link, the file it ends at). Once
    // renamed the write has landed: a folder that cannot be synced afterwards is only reported
    // to the diagnostics. Throws SettingsWriteError on failure, leaving the
    // old file as it was. Refuses to write while a damaged file could not be moved aside,
    // so that it is never overwritten.
    void save(const QJsonObject& object) const;

private:
    void setAside(const std::string& reason);
    std::filesystem::path asidePath() const;

    std::filesystem::path path_;
    Clock clock_;
    Diagnostics diagnostics_;
    std::optional<std::string> blockedBy_;
};

} // namespace vantor
