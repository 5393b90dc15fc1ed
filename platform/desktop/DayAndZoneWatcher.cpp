#include "platform/desktop/DayAndZoneWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/files/FileDescriptor.h"

namespace vantor {
namespace {

using Fd = files::FileDescriptor;

int checked(int fd, const char* what) {
    if (fd < 0) throw std::runtime_error(std::string("cannot make ") + what + ": " + std::strerror(errno));
    return fd;
}

Calendar currentCalendar(const SystemEnvironment& environment) {
    try {
        return Calendar::forLocale(systemLocale(environment), systemTimeZone(environment));
    } catch (const std::invalid_argument&) {
        return Calendar::forLocale(systemLocale(environment), TimeZone{"UTC"});
    }
}

std::string fingerprint(const Calendar& calendar) { return calendar.locale() + "\n" + calendar.timeZone().identifier; }

// The local date at `now`, in the Gregorian form, whatever the locale's calendar system.
std::string localDate(const Calendar& calendar, TimePoint now) {
    const Calendar gregorian = Calendar::make("gregorian", "en_US_POSIX", calendar.timeZone());
    return std::to_string(gregorian.component(CalendarComponent::year, now)) + "-" +
           std::to_string(gregorian.component(CalendarComponent::month, now)) + "-" +
           std::to_string(gregorian.component(CalendarComponent::day, now));
}

} // namespace

struct DayAndZoneWatcher::State {
    State(const NotificationCenter& c, SystemEnvironment e, Clock k) :
          center(c), environment(std::move(e)), clock(std::move(k)),
          timer(checked(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC), "the day-change timer")),
          inotify(checked(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC), "the zone watcher")),
          stop(checked(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "the stop signal")) {}

    const NotificationCenter& center;
    SystemEnvironment environment;
    Clock clock;
    Fd timer;
    Fd inotify;
    Fd stop;
    mutable std::mutex mutex;
    TimePoint armedFor;        // guarded by mutex
    std::string day;           // the local date last seen; the watcher thread only
    std::string zoneAndLocale; // the watcher thread only

    // Arms the timer for the next local midnight, on the wall clock, cancelled if the clock is set.
    void arm(const Calendar& calendar) {
        const TimePoint now = clock();
        const TimePoint midnight = nextMidnight(calendar, now);
        timespec real{};
        ::clock_gettime(CLOCK_REALTIME, &real);
        const auto due = std::chrono::nanoseconds(real.tv_nsec) + std::chrono::seconds(real.tv_sec) + (midnight - now);
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(std::chrono::floor<std::chrono::seconds>(due).count());
        spec.it_value.tv_nsec = static_cast<long>((due - std::chrono::floor<std::chrono::seconds>(due)).count());
        ::timerfd_settime(timer.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
        const std::lock_guard lock(mutex);
        armedFor = midnight;
    }

    // Posts what changed since the last look and arms the timer again.
    void look(bool initial) {
        const Calendar calendar = currentCalendar(environment);
        const std::string today = localDate(calendar, clock());
        const std::string seen = fingerprint(calendar);
        const bool zoneOrLocaleChanged = !initial && seen != zoneAndLocale;
        const bool dayChanged = !initial && today != day;
        zoneAndLocale = seen;
        day = today;
        arm(calendar); // before posting, so that an observer sees the timer for the new day
        if (zoneOrLocaleChanged) center.post(Notification{notifications::currentLocaleDidChange, nullptr});
        if (dayChanged) center.post(Notification{notifications::calendarDayChanged, nullptr});
    }

    void watchZoneFiles() {
        for (const auto& folder : {environment.localtime.parent_path(), environment.timezoneFile.parent_path()}) {
            if (!folder.empty()) {
                ::inotify_add_watch(inotify.get(), folder.c_str(),
                                    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_ONLYDIR);
            }
        }
    }

    // Reads every waiting event; true when one names a zone file.
    bool zoneFilesChanged() {
        alignas(inotify_event) std::array<char, 8192> buffer{};
        bool changed = false;
        const std::string names[] = {environment.localtime.filename().string(),
                                     environment.timezoneFile.filename().string()};
        for (ssize_t length = 0; (length = ::read(inotify.get(), buffer.data(), buffer.size())) > 0;) {
            for (ssize_t offset = 0; offset < length;) {
                inotify_event event{};
                std::memcpy(&event, buffer.data() + offset, sizeof event);
                if (event.len > 0) {
                    const char* name = buffer.data() + offset + sizeof(inotify_event);
                    const std::string_view text(name, ::strnlen(name, event.len));
                    changed = changed || text == names[0] || text == names[1];
                }
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            }
        }
        return changed;
    }
};

DayAndZoneWatcher::DayAndZoneWatcher(const NotificationCenter& center, SystemEnvironment environment, Clock clock) :
      state_(std::make_unique<State>(center, std::move(environment), std::move(clock))) {
    state_->watchZoneFiles();
    state_->look(true);
    thread_ = std::thread([this] { run(); });
}

DayAndZoneWatcher::~DayAndZoneWatcher() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(state_->stop.get(), &one, sizeof one);
    thread_.join();
}

TimePoint DayAndZoneWatcher::now() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

TimePoint DayAndZoneWatcher::armedFor() const {
    const std::lock_guard lock(state_->mutex);
    return state_->armedFor;
}

TimePoint DayAndZoneWatcher::nextMidnight(const Calendar& calendar, TimePoint now) {
    const TimePoint today = calendar.startOfDay(now);
    // Noon of the next day lies on the next day also across a daylight-saving change.
    const TimePoint tomorrowNoon = today + std::chrono::hours(36);
    return calendar.startOfDay(tomorrowNoon);
}

void DayAndZoneWatcher::run() {
    std::array<pollfd, 3> fds{pollfd{state_->timer.get(), POLLIN, 0}, pollfd{state_->inotify.get(), POLLIN, 0},
                              pollfd{state_->stop.get(), POLLIN, 0}};
    while (true) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if ((fds[2].revents & POLLIN) != 0) return;
        bool look = false;
        if ((fds[0].revents & POLLIN) != 0) {
            // Expired, or ECANCELED: the clock was set. Either way the day is looked at again.
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t read = ::read(state_->timer.get(), &expirations, sizeof expirations);
            look = true;
        }
        if ((fds[1].revents & POLLIN) != 0 && state_->zoneFilesChanged()) look = true;
        if (look) state_->look(false);
    }
}

} // namespace vantor
