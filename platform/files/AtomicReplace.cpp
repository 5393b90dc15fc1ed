#include "platform/files/AtomicReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/files/FileDescriptor.h"
#include "platform/files/TemporaryFiles.h"

namespace vantor::files {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error = errno) {
    throw ReplaceError(ReplaceError::Kind::io, what + " " + path.string() + ": " + std::strerror(error), error);
}

[[noreturn]] void conflict(const std::filesystem::path& path) {
    throw ReplaceError(ReplaceError::Kind::conflict,
                       path.string() + " changed on disk while it was being written; nothing was changed");
}

// The temporary file: removed again unless it was put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& folder) {
        std::string name = (folder / temporaryFileTemplate()).string();
        fd_.reset(::mkostemp(name.data(), O_CLOEXEC));
        if (!fd_) {
            fail("Could not create a temporary file in", folder);
        }
        path_ = name;
        record_.emplace(path_);
    }
    ~TemporaryFile() {
        fd_.reset();
        if (!committed_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_.get(); }
    const std::filesystem::path& path() const { return path_; }

    void commit() { committed_ = true; }

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd(), bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                fail("Could not write", path_);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void close() {
        if (!fd_.close()) {
            fail("Could not close", path_);
        }
    }

private:
    FileDescriptor fd_;
    std::filesystem::path path_;
    std::optional<TemporaryFileRecord> record_; // drops out of the record last
    bool committed_ = false;
};

bool exchangeUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Puts the temporary file in place of `target` when the file it displaces is the expected one.
// The two are exchanged in one step and the displaced file is looked at afterwards, so that no
// change by another program can slip in between the look and the replacement.
void exchangeChecked(TemporaryFile& temporary, const std::filesystem::path& target,
                     const std::function<bool(const FileStamp&)>& expected) {
    if (::renameat2(AT_FDCWD, temporary.path().c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            conflict(target);
        }
        if (!exchangeUnsupported(error)) {
            fail("Could not replace", target, error);
        }
        // A file system without exchange: check, then rename, as closely together as it allows.
        const auto current = stampOf(target);
        if (!current || !expected(*current)) {
            conflict(target);
        }
        if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
            fail("Could not replace", target);
        }
        temporary.commit();
        return;
    }
    // The temporary name now holds the displaced file.
    const auto displaced = stampOf(temporary.path());
    if (displaced && expected(*displaced)) {
        ::unlink(temporary.path().c_str());
        temporary.commit();
        return;
    }
    if (::renameat2(AT_FDCWD, temporary.path().c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        temporary.commit(); // it holds the other program's version now: keep it
        throw ReplaceError(ReplaceError::Kind::conflict,
                           target.string() +
                               " changed on disk while it was being written, and could not be put back; "
                               "the other version is in " +
                               temporary.path().string());
    }
    conflict(target);
}

void syncFolder(const std::filesystem::path& folder, const std::filesystem::path& target,
                const ReplaceOptions& options) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool synced = fd && (options.syncFolder ? options.syncFolder(fd.get()) : ::fsync(fd.get()) == 0);
    if (!synced && options.warning) {
        options.warning("wrote " + target.string() + " but could not flush its folder (" + std::strerror(errno) +
                        "); the change may be lost if the system stops now");
    }
}

void makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::create_directories(folder, error)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    if (error) {
        fail("Could not create the folder", folder, error.value());
    }
}

} // namespace

void replaceFile(const std::filesystem::path& path, const std::string& content, const ReplaceOptions& options) {
    const auto step = [&](ReplaceStep s) {
        if (options.stepHook) {
            options.stepHook(s);
        }
    };
    std::filesystem::path target;
    try {
        target = linkTarget(path);
    } catch (const std::system_error& error) {
        throw ReplaceError(ReplaceError::Kind::io, error.what(), error.code().value());
    }
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    struct stat original {};
    const bool exists = ::stat(target.c_str(), &original) == 0;
    if (!exists && errno != ENOENT) {
        fail("Could not read", target);
    }
    if (!exists && options.expected) {
        conflict(target);
    }
    if (!exists) {
        makeFolder(folder);
    }
    TemporaryFile temporary(folder);
    if (::fchmod(temporary.fd(), exists ? original.st_mode & 07777 : options.newFileMode) != 0) {
        fail("Could not set the permissions of", temporary.path());
    }
    step(ReplaceStep::temporaryCreated);
    const std::string_view bytes(content);
    temporary.write(bytes.substr(0, bytes.size() / 2));
    step(ReplaceStep::partiallyWritten);
    temporary.write(bytes.substr(bytes.size() / 2));
    step(ReplaceStep::written);
    if (::fsync(temporary.fd()) != 0) {
        fail("Could not flush", temporary.path());
    }
    temporary.close();
    step(ReplaceStep::synced);
    if (options.expected) {
        exchangeChecked(temporary, target, options.expected);
    } else {
        if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
            fail("Could not replace", target);
        }
        temporary.commit();
    }
    step(ReplaceStep::replaced);
    syncFolder(folder, target, options);
}

} // namespace vantor::files
