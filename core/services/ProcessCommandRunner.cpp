#include "core/services/ProcessCommandRunner.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return out;
        }
    }
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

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
    result.started = true;
    result.standardOutput = readAll(readEnd.get());
    result.exitCode = waitForExit(pid);
    return result;
}

bool ProcessCommandRunner::startDetached(const Command& command) {
    QStringList arguments;
    for (const std::string& argument : command.arguments) {
        arguments.append(QString::fromStdString(argument));
    }
    return QProcess::startDetached(QString::fromStdString(command.program), arguments);
}

} // namespace vantor
