#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProvider.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "events/model/EventListItem.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/rx/operators/Creation.h"

namespace vantor::testing {

// A workspace without applications that records what it was asked to open.
class RecordingWorkspace final : public WorkspaceServiceProviding {
public:
    std::optional<Url> urlForApplication(const Url&) const override { return std::nullopt; }
    bool open(const Url& url) override {
        opened.emplace_back(url.absoluteString());
        return true;
    }
    std::vector<std::string> opened;
};

// A calendar service that records the answers and reminder changes asked of it and, like the
// real one, reports each from a thread of its own: done, or failed with `failure` when set.
class FakeCalendarService final : public CalendarServiceProviding {
public:
    struct StatusChange {
        std::string id;
        TimePoint start;
        EventStatus status;
    };

    ~FakeCalendarService() override {
        const std::lock_guard lock(mutex_);
        for (auto& worker : workers_) {
            worker.join();
        }
    }

    rx::Observable<rx::Unit> changeObservable() const override { return rx::never<rx::Unit>(); }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::never<std::vector<CalendarModel>>();
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint, TimePoint, std::vector<Text>) const override {
        return rx::never<std::vector<EventModel>>();
    }
    rx::Observable<rx::Unit> completeReminder(Text id) const override {
        return answered([this, id] { completed.emplace_back(id.str()); });
    }
    rx::Observable<rx::Unit> rescheduleReminder(Text id, TimePoint) const override {
        return answered([this, id] { rescheduled.emplace_back(id.str()); });
    }
    rx::Observable<rx::Unit> changeStatus(Text id, TimePoint start, EventStatus status) const override {
        return answered([this, id, start, status] { statusChanges.push_back({std::string(id.str()), start, status}); });
    }

    std::optional<std::string> failure;
    mutable std::vector<StatusChange> statusChanges;
    mutable std::vector<std::string> completed;
    mutable std::vector<std::string> rescheduled;

private:
    template <class Record>
    rx::Observable<rx::Unit> answered(Record record) const {
        return rx::create<rx::Unit>([this, record](const rx::Observer<rx::Unit>& observer) {
            record();
            const std::lock_guard lock(mutex_);
            workers_.emplace_back([observer, failure = failure] {
                if (failure) {
                    observer.onError(std::make_exception_ptr(std::runtime_error(*failure)));
                } else {
                    observer.onNext(rx::Unit{});
                    observer.onCompleted();
                }
            });
            return rx::Disposable();
        });
    }

    mutable std::mutex mutex_;
    mutable std::vector<std::thread> workers_;
};

class StubListSettings final : public EventListSettings {
public:
    rx::Observable<PopoverMaterial> popoverMaterial() const override { return material.asObservable(); }
    rx::Observable<bool> showPastEvents() const override { return showPast.asObservable(); }

    rx::BehaviorSubject<PopoverMaterial> material{PopoverMaterial::popover};
    rx::BehaviorSubject<bool> showPast{true};
};

// Virtual time in Berlin, en_US, starting on Monday 2 March 2026 at the given wall time; the
// date provider reads the virtual clock.
struct VirtualDay {
    explicit VirtualDay(int hour = 8, int minute = 0, int second = 0) :
          calendar(Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"})),
          scheduler(std::make_shared<rx::VirtualTimeScheduler>(at(2026, 3, 2, hour, minute, second))),
          dateProvider(std::make_shared<DateProvider>(
              calendar, [s = scheduler] { return std::chrono::time_point_cast<std::chrono::milliseconds>(s->now()); })),
          workspace(std::make_shared<RecordingWorkspace>()), calendarService(std::make_shared<FakeCalendarService>()),
          settings(std::make_shared<StubListSettings>()) {}

    // Cancelled timers stay queued, holding the scheduler, until their time comes; running
    // past them lets the queue go with the test (the rows that used them are gone by now).
    ~VirtualDay() { scheduler->advanceBy(std::chrono::hours(48)); }
    VirtualDay(const VirtualDay&) = delete;
    VirtualDay& operator=(const VirtualDay&) = delete;

    // The wall time in Berlin.
    TimePoint at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const {
        DateComponents c;
        c.year = year;
        c.month = month;
        c.day = day;
        c.hour = hour;
        c.minute = minute;
        c.second = second;
        return *calendar.date(c);
    }
    // A wall time on 2 March 2026, or on another day of March.
    TimePoint today(int hour, int minute = 0, int second = 0) const { return at(2026, 3, 2, hour, minute, second); }
    TimePoint march(int day, int hour = 0, int minute = 0) const { return at(2026, 3, day, hour, minute); }

    void advanceTo(TimePoint time) { scheduler->advanceTo(time); }

    Calendar calendar;
    std::shared_ptr<rx::VirtualTimeScheduler> scheduler;
    std::shared_ptr<const DateProvider> dateProvider;
    std::shared_ptr<RecordingWorkspace> workspace;
    std::shared_ptr<FakeCalendarService> calendarService;
    std::shared_ptr<StubListSettings> settings;
    rx::BehaviorSubject<bool> isShowingDetails{false};
};

inline CalendarModel workCalendar() { return {"work", "local", "Work", Color::rgba(0.2, 0.4, 0.8)}; }
inline CalendarModel homeCalendar() { return {"home", "local", "Home", Color::rgba(0.9, 0.3, 0.1)}; }

inline EventModel timed(std::string title, TimePoint start, TimePoint end, CalendarModel calendar = workCalendar()) {
    EventModel event;
    event.id = title;
    event.title = title;
    event.start = start;
    event.end = end;
    event.calendar = std::move(calendar);
    return event;
}

inline EventModel allDay(std::string title, TimePoint firstMidnight, TimePoint lastMidnight,
                         CalendarModel calendar = workCalendar()) {
    auto event = timed(std::move(title), firstMidnight, lastMidnight, std::move(calendar));
    event.isAllDay = true;
    return event;
}

// A reminder due at the time; its end is 23:59:59 of that day.
inline EventModel reminder(const VirtualDay& day, std::string title, TimePoint due, bool isAllDay = false) {
    auto event = timed(std::move(title), due, *day.calendar.dateBySettingTime(23, 59, 59, due));
    event.type = EventType::reminder();
    event.isAllDay = isAllDay;
    return event;
}

// The list as short texts: "S:Today", "G:1m", "E:Standup".
inline std::vector<std::string> describe(const std::vector<EventListItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        std::visit(
            [&out](const auto& row) {
                using Row = std::decay_t<decltype(row)>;
                if constexpr (std::is_same_v<Row, eventlist::Section>) {
                    out.push_back("S:" + row.title);
                } else if constexpr (std::is_same_v<Row, eventlist::Interval>) {
                    out.push_back("G:" + row.duration);
                } else {
                    out.push_back("E:" + row.viewModel->title);
                }
            },
            item);
    }
    return out;
}

// Every value a stream sends while the recorder lives.
template <class T>
class Recorder {
public:
    explicit Recorder(const rx::Observable<T>& stream) :
          subscription_(stream.subscribe([this](const T& value) { values.push_back(value); }, {},
                                         [this] { completed = true; })) {}
    ~Recorder() { subscription_.dispose(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<T> values;
    bool completed = false;

private:
    rx::Disposable subscription_;
};

} // namespace vantor::testing
