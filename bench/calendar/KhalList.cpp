#include "bench/calendar/KhalList.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace vantor::bench {

KhalList::KhalList(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& calendars) :
      config_(folder / "khal-service.conf"), cache_(folder / "khal-service.db") {
    std::ofstream file(config_);
    file << "[calendars]\n";
    for (const auto& calendar : calendars) {
        file << "[[" << calendar.filename().string() << "]]\npath = " << calendar.string() << "\n";
    }
    file << "[sqlite]\npath = " << cache_.string()
         << "\n[locale]\nlocal_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
            "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
            "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n";
}

bool KhalList::isInstalled() { return ::access(program, X_OK) == 0; }

void KhalList::dropCache() const {
    std::error_code error;
    std::filesystem::remove(cache_, error);
}

bool KhalList::run(const std::string& first, const std::string& last) const {
    std::vector<std::string> arguments = {program, "-c", config_.string(), "list", first, last};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace vantor::bench
