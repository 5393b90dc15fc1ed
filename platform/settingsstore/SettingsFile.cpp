#include "platform/settingsstore/SettingsFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonParseError>

#include "platform/files/AtomicReplace.h"
#include "platform/files/FileDescriptor.h"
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
    bool tooLarge = false;
};

ReadResult readFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return {{}, ec.message()};
    if (status.type() != fs::file_type::regular) return {{}, "it is not a regular file"};
    const files::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return {{}, std::strerror(errno)};
    // Never more than the limit and one byte is read, so that a huge file costs no memory.
    QByteArray bytes;
    std::array<char, 65536> buffer{};
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return {{}, std::strerror(errno)};
        }
        if (n == 0) break;
        bytes.append(buffer.data(), static_cast<qsizetype>(n));
        if (static_cast<std::uintmax_t>(bytes.size()) > SettingsFile::maximumSize) {
            return {{},
                    "it is larger than " + std::to_string(SettingsFile::maximumSize / (1024 * 1024)) +
                        " MiB, more than any settings file needs",
                    true};
        }
    }
    return {std::move(bytes), {}};
}

bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Replaces the number that ends at `end`, which is beyond the range of a double, with the
// nearest one that is not: the largest double of its sign, or 0 for one too small. False
// when there is no such number.
bool clampNumberEndingAt(QByteArray& bytes, qsizetype end) {
    qsizetype begin = std::min(end, bytes.size());
    while (begin > 0 && isNumberCharacter(bytes[begin - 1]))
        --begin;
    qsizetype stop = begin;
    while (stop < bytes.size() && isNumberCharacter(bytes[stop]))
        ++stop;
    if (stop == begin) return false;
    const std::string token(bytes.constData() + begin, static_cast<std::size_t>(stop - begin));
    errno = 0;
    char* parsedEnd = nullptr;
    const double value = std::strtod(token.c_str(), &parsedEnd);
    if (errno != ERANGE || parsedEnd != token.c_str() + token.size()) return false;
    const char* nearest = value > 1 ? "1.7976931348623157e308" : value < -1 ? "-1.7976931348623157e308" : "0";
    bytes.replace(begin, stop - begin, nearest);
    return true;
}

struct ParseResult {
    QJsonObject object;
    std::optional<std::string> error;
};

// The file's object. A number out of a double's range ("1e400") reads as the nearest one in
// range rather than making the whole file unreadable.
ParseResult parseObject(QByteArray bytes) {
    while (true) {
        QJsonParseError parseError{};
        const auto document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error == QJsonParseError::IllegalNumber && clampNumberEndingAt(bytes, parseError.offset)) {
            continue; // each round removes one such number, so this ends
        }
        if (parseError.error != QJsonParseError::NoError) {
            return {{},
                    "is no JSON (" + parseError.errorString().toStdString() + " at byte " +
                        std::to_string(parseError.offset) + ")"};
        }
        if (!document.isObject()) return {{}, "holds no JSON object"};
        return {document.object(), {}};
    }
}

} // namespace

SettingsFile::SettingsFile(fs::path path, Clock clock, Diagnostics diagnostics) :
      path_(std::move(path)), clock_(std::move(clock)), diagnostics_(std::move(diagnostics)) {}

QJsonObject SettingsFile::load() {
    const auto read = readFile(path_);
    if (read.error) {
        setAside("cannot be read (" + *read.error + ")");
        return {};
    }
    if (!read.bytes) return {};
    auto parsed = parseObject(*read.bytes);
    if (parsed.error) {
        setAside(*parsed.error);
        return {};
    }
    return std::move(parsed.object);
}

SettingsFile::Reread SettingsFile::reread(bool confirmed) {
    const auto read = readFile(path_);
    if (!read.bytes && !read.error) return {};
    if (read.error && !read.tooLarge) return {};
    std::optional<std::string> damage =
        read.error ? "cannot be read (" + *read.error + ")" : std::optional<std::string>{};
    if (!damage) {
        auto parsed = parseObject(*read.bytes);
        if (!parsed.error) return {std::move(parsed.object), false};
        damage = parsed.error;
    }
    if (!confirmed) return {std::nullopt, true};
    setAside(*damage);
    return {QJsonObject{}, false};
}

fs::path SettingsFile::asidePath() const {
    const std::string base = path_.string() + ".corrupt-" + utcStamp(clock_());
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

void SettingsFile::setAside(const std::string& reason) {
    const fs::path aside = asidePath();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        blockedBy_ = "settings file " + path_.string() + " " + reason + " and could not be moved to " + aside.string() +
                     " (" + ec.message() + ")";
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
