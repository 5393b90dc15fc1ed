#include "tests/eventstore/StoreFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vantor::store::testing {

TimePoint utc(int year, unsigned month, unsigned day, int hour, int minute) {
    const std::chrono::sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    return TimePoint(date) + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

void ManualScheduler::scheduleReplacing(std::chrono::milliseconds delay, std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        pending_.emplace(now_ + delay, std::move(task));
        ++count_;
    }
    scheduled_.notify_all();
}

bool ManualScheduler::waitForPending() {
    std::unique_lock lock(mutex_);
    return scheduled_.wait_for(lock, std::chrono::seconds(10), [this] { return pending_.has_value(); });
}

bool ManualScheduler::waitForScheduledMoreThan(int count) {
    std::unique_lock lock(mutex_);
    return scheduled_.wait_for(lock, std::chrono::seconds(10), [this, count] { return count_ > count; });
}

bool ManualScheduler::hasPending() {
    const std::lock_guard lock(mutex_);
    return pending_.has_value();
}

std::chrono::steady_clock::time_point ManualScheduler::now() const {
    const std::lock_guard lock(mutex_);
    return std::chrono::steady_clock::time_point(now_);
}

int ManualScheduler::scheduledCount() {
    const std::lock_guard lock(mutex_);
    return count_;
}

void ManualScheduler::advance(std::chrono::milliseconds by) {
    std::function<void()> task;
    {
        const std::lock_guard lock(mutex_);
        now_ += by;
        if (pending_ && pending_->first <= now_) {
            task = std::move(pending_->second);
            pending_.reset();
        }
    }
    if (task) {
        task();
    }
}

std::filesystem::path fixtureRoot() {
    if (const char* data = std::getenv("VANTOR_TEST_DATA")) {
        return std::filesystem::path(data) / "eventstore" / "vdir";
    }
    return VANTOR_EVENTSTORE_FIXTURES;
}

StoreFixture::StoreFixture() {
    std::filesystem::copy(fixtureRoot(), folder_.path(), std::filesystem::copy_options::recursive);
    store_ = std::make_unique<EventStore>(folder_.path(), options());
}

StoreFixture::~StoreFixture() { store_.reset(); }

EventStore::Options StoreFixture::options() {
    EventStore::Options options;
    options.currentTimeZone = [this] { return zone; };
    options.now = [] { return now(); };
    options.scheduler = scheduler_;
    options.quietPeriod = std::chrono::milliseconds(100);
    options.longestDelay = std::chrono::milliseconds(400);
    options.warning = [this](const std::string& line) {
        const std::lock_guard lock(warningsMutex_);
        warnings_.push_back(line);
    };
    return options;
}

void StoreFixture::remake(const std::function<void(EventStore::Options&)>& adjust) {
    store_.reset();
    EventStore::Options changed = options();
    adjust(changed);
    store_ = std::make_unique<EventStore>(folder_.path(), changed);
}

std::vector<std::string> StoreFixture::warnings() {
    const std::lock_guard lock(warningsMutex_);
    return warnings_;
}

std::string StoreFixture::read(const std::string& relativePath) const {
    std::ifstream file(root() / relativePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void StoreFixture::write(const std::string& relativePath, const std::string& text) const {
    std::ofstream file(root() / relativePath, std::ios::binary | std::ios::trunc);
    file << text;
}

std::string runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<std::string> variables = environment;
    variables.emplace_back("PATH=/usr/bin:/bin");
    if (const char* home = std::getenv("HOME")) {
        variables.push_back(std::string("HOME=") + home);
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& variable : variables) {
            envp.push_back(const_cast<char*>(variable.c_str()));
        }
        envp.push_back(nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments[0] + " failed");
    }
    return output;
}

std::string khalList(const std::filesystem::path& workFolder, const std::filesystem::path& calendar,
                     const std::string& from, const std::string& to) {
    const std::filesystem::path config = workFolder / ".khal.conf";
    std::ofstream(config) << "[calendars]\n[[listed]]\npath = " << calendar.string()
                          << "\n[sqlite]\npath = " << (workFolder / ".khal.db").string()
                          << "\n[locale]\nlocal_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                             "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                             "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n";
    return runProgram({"/usr/bin/khal", "-c", config.string(), "list", "--format", "{start} {title}", from, to});
}

} // namespace vantor::store::testing
