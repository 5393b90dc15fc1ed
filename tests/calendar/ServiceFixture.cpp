#include "tests/calendar/ServiceFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantor::testing {
namespace {

std::filesystem::path fixtureRoot() {
    const char* data = std::getenv("VANTOR_TEST_DATA");
    return std::filesystem::path(data != nullptr ? data : VANTOR_TEST_DATA_DIR) / "calendar" / "vdir";
}

} // namespace

TimePoint utc(int year, unsigned month, unsigned day, int hour, int minute) {
    const std::chrono::sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    return TimePoint(date) + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

Calendar berlinCalendar() { return Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"}); }

void ManualChangeScheduler::scheduleReplacing(std::chrono::milliseconds, std::function<void()> task) {
    const std::lock_guard lock(mutex_);
    pending_ = std::move(task);
}

void ManualChangeScheduler::runPending() {
    std::optional<std::function<void()>> task;
    {
        const std::lock_guard lock(mutex_);
        task.swap(pending_);
    }
    if (task) {
        (*task)();
    }
}

ServiceFixture::ServiceFixture(std::optional<std::filesystem::path> root, std::function<Calendar()> calendar) {
    if (root) {
        root_ = *root;
    } else {
        root_ = folder_.path() / "calendars";
        std::filesystem::copy(fixtureRoot(), root_, std::filesystem::copy_options::recursive);
    }
    store::EventStore::Options storeOptions;
    storeOptions.currentTimeZone = [] { return std::string("Europe/Berlin"); };
    storeOptions.now = [] { return now(); };
    storeOptions.scheduler = changes_;
    storeOptions.warning = [this](const std::string& line) { collect(warnings_, line); };
    store_ = std::make_shared<store::EventStore>(root_, std::move(storeOptions));

    CalendarServiceProvider::Options serviceOptions;
    serviceOptions.currentCalendar = std::move(calendar);
    serviceOptions.console = [this](const std::string& line) { collect(console_, line); };
    serviceOptions.warning = [this](const std::string& line) { collect(warnings_, line); };
    service_ = CalendarServiceProvider::make(store_, notificationCenter_, std::move(serviceOptions));
}

ServiceFixture::~ServiceFixture() {
    service_.reset();
    store_.reset();
}

std::string ServiceFixture::read(const std::string& relativePath) const {
    std::ifstream file(root_ / relativePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> ServiceFixture::consoleLines() {
    const std::lock_guard lock(linesMutex_);
    return console_;
}

std::vector<std::string> ServiceFixture::warnings() {
    const std::lock_guard lock(linesMutex_);
    return warnings_;
}

void ServiceFixture::collect(std::vector<std::string>& lines, const std::string& line) {
    const std::lock_guard lock(linesMutex_);
    lines.push_back(line);
}

} // namespace vantor::testing
