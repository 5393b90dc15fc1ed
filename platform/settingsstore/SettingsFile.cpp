#include "platform/settingsstore/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <QJsonDocument>
#include <QJsonParseError>

#include "platform/files/AtomicReplace.h"
#include "platform/settingsstore/SettingsWriteError.h"

namespace vantor {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void failWrite(const std::string& what, const fs::path& path, int error) {
    throw SettingsWriteError("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

std::string utcStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

struct ReadResult {
    std::optional<QByteArray> bytes; // none: the file does not exist
    std::optional<std::string> error;
};

ReadResult readFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return {{}, ec.message()};
    if (status.type() != fs::file_type::regular) return {{}, "it is not a regular file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, std::strerror(errno)};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return {{}, "reading failed"};
    const std::string text = content.str();
    return {QByteArray(text.data(), static_cast<qsizetype>(text.size())), {}};
}

} // namespace

SettingsFile::SettingsFile(fs::path path, Clock clock, Diagnostics diagnostics)
    : path_(std::move(path)), clock_(std::move(clock)), diagnostics_(std::move(diagnostics)) {}

QJsonObject SettingsFile::load() {
    const auto read = readFile(path_);
    if (read.error) {
        setAside("cannot be read (" + *read.error + ")");
        return {};
    }
    if (!read.bytes) return {};
    QJsonParseError parseError{};
    const auto document = QJsonDocument::fromJson(*read.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setAside("is no JSON (" + parseError.errorString().toStdString() + " at byte " +
                 std::to_string(parseError.offset) + ")");
        return {};
    }
    if (!document.isObject()) {
        setAside("holds no JSON object");
        return {};
    }
    return document.object();
}

fs::path SettingsFile::asidePath() const {
    const std::string base = path_.string() + ".corrupt-" + utcStamp(clock_());
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

void SettingsFile::setAside(const std::string& reason) {
    const fs::path aside = asidePath();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        blockedBy_ = "settings file " + path_.string() + " " + reason + " and could not be moved to " +
                     aside.string() + " (" + ec.message() + ")";
        diagnostics_(*blockedBy_ + "; using the defaults and leaving the file untouched");
        return;
    }
    diagnostics_("settings file " + path_.string() + " " + reason + "; moved it to " + aside.string() +
                 " and using the defaults");
}

void SettingsFile::save(const QJsonObject& object) const {
    if (blockedBy_) throw SettingsWriteError("not writing settings: " + *blockedBy_);
    const fs::path folder = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
    std::error_code ec;
    if (fs::create_directories(folder, ec)) fs::permissions(folder, fs::perms::owner_all, ec);
    if (ec) failWrite("create the folder", folder, ec.value());

    files::ReplaceOptions options;
    options.newFileMode = 0600;
    options.warning = diagnostics_;
    try {
        files::replaceFile(path_, QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString(), options);
    } catch (const files::ReplaceError& error) {
        throw SettingsWriteError(error.what());
    }
}

} // namespace vantor
