#include "platform/desktop/ProcessCommandRunner.h"

#include "platform/desktop/ChildReaper.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <utility>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/files/FileDescriptor.h"

extern char** environ;

namespace vantor {
namespace {

using files::FileDescriptor;

class SpawnFileActions {
public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }

    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

std::vector<char*> argumentVector(const Command& command) {
    std::vector<char*> argv;
    argv.reserve(command.arguments.size() + 2);
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& argument : command.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// A descriptor that becomes readable when the process exits; -1 where the kernel has none.
int processFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Appends what can be read now; false once the writing ends are all closed.
bool readAvailable(int fd, std::string& out) {
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            out.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 && errno == EAGAIN;
        }
    }
}

// The program's output up to its exit: a child it left in the background may hold the pipe
// open for long, so reading stops when the program itself has exited and its output is drained.
std::string readUntilExit(int fd, int exitFd) {
    std::string out;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::array<pollfd, 2> fds{pollfd{fd, POLLIN, 0}, pollfd{exitFd, POLLIN, 0}};
    const nfds_t watched = exitFd >= 0 ? 2 : 1;
    for (;;) {
        if (::poll(fds.data(), watched, -1) < 0) {
            if (errno == EINTR) continue;
            return out;
        }
        if (fds[0].revents != 0 && !readAvailable(fd, out)) return out;
        if (watched == 2 && (fds[1].revents & POLLIN) != 0) {
            readAvailable(fd, out);
            return out;
        }
    }
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return exitCodeOf(status);
}

} // namespace

ProcessCommandRunner::ProcessCommandRunner(std::chrono::milliseconds startupMoment) :
      startupMoment_(startupMoment), reaper_(std::make_unique<ChildReaper>()) {}

ProcessCommandRunner::~ProcessCommandRunner() = default;

CommandResult ProcessCommandRunner::run(const Command& command) {
    CommandResult result;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return result;
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    SpawnFileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);

    std::vector<char*> argv = argumentVector(command);
    pid_t pid = 0;
    if (posix_spawnp(&pid, command.program.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) {
        return result;
    }
    writeEnd.reset();
    const FileDescriptor exitFd(processFd(pid));
    result.started = true;
    result.standardOutput = readUntilExit(readEnd.get(), exitFd.get());
    result.exitCode = waitForExit(pid);
    return result;
}

bool ProcessCommandRunner::launch(const Command& command) {
    SpawnFileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv = argumentVector(command);
    pid_t pid = 0;
    if (posix_spawnp(&pid, command.program.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) {
        return false;
    }
    FileDescriptor exitFd(processFd(pid));
    if (exitFd.get() < 0) {
        return true; // no way to watch it: it started, which is all that can be told
    }
    pollfd exited{exitFd.get(), POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&exited, 1, static_cast<int>(startupMoment_.count()))) < 0 && errno == EINTR) {
    }
    if (ready > 0) {
        return waitForExit(pid) == 0;
    }
    reaper_->adopt(pid, exitFd.release());
    return true;
}

bool ProcessCommandRunner::startDetached(const Command& command) {
    QStringList arguments;
    for (const std::string& argument : command.arguments) {
        arguments.append(QString::fromStdString(argument));
    }
    return QProcess::startDetached(QString::fromStdString(command.program), arguments);
}

} // namespace vantor
