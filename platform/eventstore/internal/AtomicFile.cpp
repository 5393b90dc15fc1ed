#include "platform/eventstore/internal/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/eventstore/StoreError.h"

namespace vantor::store {
namespace {

constexpr std::string_view temporaryMarker = ".vantor-tmp-";

FileStamp stampFrom(const struct stat& info) {
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
    throw StoreError(StoreError::Code::io, what + " " + path.string() + ": " + std::strerror(errno));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The temporary file: removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const std::string folder = target.parent_path().string();
        const std::string file = target.filename().string();
        std::vector<char> name(folder.begin(), folder.end());
        name.push_back('/');
        name.push_back('.');
        name.insert(name.end(), file.begin(), file.end());
        name.insert(name.end(), temporaryMarker.begin(), temporaryMarker.end());
        for (const char c : std::string_view("XXXXXX")) {
            name.push_back(c);
        }
        name.push_back('\0');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            fail("Could not create a temporary file beside", target);
        }
        fd_ = std::make_unique<FileDescriptor>(fd);
        path_ = name.data();
    }
    ~TemporaryFile() {
        fd_.reset();
        if (!committed_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_->get(); }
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
        if (::close(fd_->release()) != 0) {
            fail("Could not close", path_);
        }
    }

private:
    std::unique_ptr<FileDescriptor> fd_;
    std::filesystem::path path_;
    bool committed_ = false;
};

void syncFolder(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        fail("Could not flush the folder", folder);
    }
}

} // namespace

std::uint64_t contentHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash ^ bytes.size();
}

std::optional<FileSnapshot> readSnapshot(const std::filesystem::path& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    FileSnapshot snapshot{std::string(), stampFrom(info)};
    snapshot.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (true) {
        if (done == snapshot.bytes.size()) {
            snapshot.bytes.resize(done + 4096); // the file may have grown since fstat
        }
        const ssize_t got = ::read(fd.get(), snapshot.bytes.data() + done, snapshot.bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    snapshot.bytes.resize(done);
    return snapshot;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return stampFrom(info);
}

bool isTemporaryFileName(const std::string& name) { return name.find(temporaryMarker) != std::string::npos; }

void replaceFile(const std::filesystem::path& target, const std::string& content, const FileStamp& expected,
                 const std::function<void(WriteStep)>& stepHook) {
    const auto step = [&](WriteStep s) {
        if (stepHook) {
            stepHook(s);
        }
    };
    struct stat original {};
    if (::stat(target.c_str(), &original) != 0) {
        fail("Could not read", target);
    }
    TemporaryFile temporary(target);
    if (::fchmod(temporary.fd(), original.st_mode & 07777) != 0) {
        fail("Could not set the permissions of", temporary.path());
    }
    step(WriteStep::temporaryCreated);
    const std::string_view bytes(content);
    temporary.write(bytes.substr(0, bytes.size() / 2));
    step(WriteStep::partiallyWritten);
    temporary.write(bytes.substr(bytes.size() / 2));
    step(WriteStep::written);
    if (::fsync(temporary.fd()) != 0) {
        fail("Could not flush", temporary.path());
    }
    temporary.close();
    step(WriteStep::synced);
    if (stampOf(target) != expected) {
        throw StoreError(StoreError::Code::conflict,
                         target.string() + " changed on disk while it was being written; nothing was changed");
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        fail("Could not replace", target);
    }
    temporary.commit();
    step(WriteStep::renamed);
    syncFolder(target.parent_path());
}

} // namespace vantor::store
