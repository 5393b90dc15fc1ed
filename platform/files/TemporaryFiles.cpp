#include "platform/files/TemporaryFiles.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <optional>
#include <set>

namespace vantor::files {
namespace {

// ".vantor-tmp-<writer's process id>-XXXXXX"; earlier versions wrote
// ".<file name>.vantor-tmp-XXXXXX", which names no process.
constexpr std::string_view prefix = ".vantor-tmp-";
constexpr std::chrono::hours earlierMinimumAge{1};

std::optional<pid_t> writerOf(std::string_view name) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-') {
        return std::nullopt;
    }
    return pid;
}

bool processIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

struct WritesUnderWay {
    std::mutex mutex;
    std::set<std::filesystem::path> temporaryFiles;
};

WritesUnderWay& writesUnderWay() {
    static WritesUnderWay writes;
    return writes;
}

} // namespace

TemporaryFileRecord::TemporaryFileRecord(std::filesystem::path path) : path_(std::move(path)) {
    WritesUnderWay& writes = writesUnderWay();
    const std::lock_guard lock(writes.mutex);
    writes.temporaryFiles.insert(path_);
}

TemporaryFileRecord::~TemporaryFileRecord() {
    WritesUnderWay& writes = writesUnderWay();
    const std::lock_guard lock(writes.mutex);
    writes.temporaryFiles.erase(path_);
}

void removeUnfinishedTemporaryFiles() {
    WritesUnderWay& writes = writesUnderWay();
    const std::lock_guard lock(writes.mutex);
    for (const std::filesystem::path& path : writes.temporaryFiles) {
        ::unlink(path.c_str()); // gone already when its write has just put it in place
    }
    writes.temporaryFiles.clear();
}

bool isTemporaryFileName(std::string_view name) {
    return name.starts_with('.') && name.find(prefix) != std::string_view::npos;
}

std::string temporaryFileTemplate() { return std::string(prefix) + std::to_string(::getpid()) + "-XXXXXX"; }

bool removeIfAbandoned(const std::filesystem::path& folder, std::string_view name, std::chrono::seconds minimumAge) {
    if (!isTemporaryFileName(name)) {
        return false;
    }
    const std::optional<pid_t> writer = writerOf(name);
    if (writer && !processIsGone(*writer)) {
        return false;
    }
    const std::filesystem::path path = folder / std::string(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const auto age = std::chrono::system_clock::now() -
                     std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec));
    if (age < (writer ? std::chrono::duration_cast<std::chrono::seconds>(minimumAge)
                      : std::chrono::duration_cast<std::chrono::seconds>(earlierMinimumAge))) {
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

} // namespace vantor::files
