#pragma once

// The settings file on disk; used inside this module only.

#include <chrono>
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

    // The file's object; empty when the file does not exist. A file that cannot be read or
    // holds no JSON object is moved aside and reported, and the result is empty.
    QJsonObject load();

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
