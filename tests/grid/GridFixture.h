#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/Calendar.h"
#include "core/dates/DateProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Scheduling.h"

namespace vantor::testing {

using namespace std::chrono;

inline TimeZone berlin() { return TimeZone{"Europe/Berlin"}; }
inline Calendar usCalendar() { return Calendar::make("gregorian", "en_US", berlin()); }     // Sunday first
inline Calendar germanCalendar() { return Calendar::make("gregorian", "de_DE", berlin()); } // Monday first

// Midnight (or the given time) of a day in Berlin.
inline TimePoint day(int y, unsigned m, unsigned d, int hour = 0, int minute = 0) {
    DateComponents components;
    components.year = y;
    components.month = static_cast<int>(m);
    components.day = static_cast<int>(d);
    components.hour = hour;
    components.minute = minute;
    return *usCalendar().date(components);
}

// A calendar and a time the test sets.
class FakeDateProvider final : public DateProviding {
public:
    FakeDateProvider(Calendar calendar, TimePoint now) : calendar_(std::move(calendar)), now_(now) {}
    Calendar calendar() const override {
        const std::lock_guard lock(mutex_);
        return calendar_;
    }
    TimePoint now() const override {
        const std::lock_guard lock(mutex_);
        return now_;
    }
    void set(Calendar calendar) {
        const std::lock_guard lock(mutex_);
        calendar_ = std::move(calendar);
    }
    void set(TimePoint now) {
        const std::lock_guard lock(mutex_);
        now_ = now;
    }

private:
    mutable std::mutex mutex_;
    Calendar calendar_;
    TimePoint now_;
};

// The four grid settings as subjects.
class FakeCalendarSettings final : public CalendarSettings {
public:
    rx::Observable<double> calendarScaling() const override { return scaling.asObservable(); }
    rx::Observable<std::vector<int>> highlightedWeekdays() const override { return highlighted.asObservable(); }
    rx::Observable<bool> showWeekNumbers() const override { return weekNumbers.asObservable(); }
    rx::Observable<bool> showDeclinedEvents() const override { return declined.asObservable(); }

    rx::BehaviorSubject<double> scaling{1.0};
    rx::BehaviorSubject<std::vector<int>> highlighted{std::vector<int>{0, 6}};
    rx::BehaviorSubject<bool> weekNumbers{false};
    rx::BehaviorSubject<bool> declined{false};
};

// A store whose answers arrive on the store's own scheduler, which the test advances; it
// records every query. Each query answers the items set when it ran, after the next of
// `answerDelays` (at once when none is left).
class FakeGridService final : public CalendarServiceProviding {
public:
    struct Query {
        TimePoint from;
        TimePoint to;
        std::vector<Text> calendars;
    };

    rx::Observable<rx::Unit> changeObservable() const override { return changes.asObservable(); }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::just(std::vector<CalendarModel>{});
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint from, TimePoint to,
                                                          std::vector<Text> ids) const override {
        return rx::create<std::vector<EventModel>>(
                   [this, from, to, ids](const rx::Observer<std::vector<EventModel>>& o) {
                       rx::Duration delay = rx::Duration::zero();
                       {
                           const std::lock_guard lock(mutex_);
                           queries.push_back({from, to, ids});
                           if (!answerDelays.empty()) {
                               delay = answerDelays.front();
                               answerDelays.pop_front();
                           }
                       }
                       if (delay == rx::Duration::zero()) {
                           o.onNext(items);
                           o.onCompleted();
                           return rx::Disposable();
                       }
                       return storeQueue->scheduleAfter(delay, [o, answer = items] {
                           o.onNext(answer);
                           o.onCompleted();
                       });
                   }) |
               rx::subscribeOn(storeQueue);
    }
    rx::Observable<rx::Unit> completeReminder(Text) const override { return rx::empty<rx::Unit>(); }
    rx::Observable<rx::Unit> rescheduleReminder(Text, TimePoint) const override { return rx::empty<rx::Unit>(); }
    rx::Observable<rx::Unit> changeStatus(Text, TimePoint, EventStatus) const override { return rx::empty<rx::Unit>(); }

    std::size_t queryCount() const {
        const std::lock_guard lock(mutex_);
        return queries.size();
    }

    std::shared_ptr<rx::VirtualTimeScheduler> storeQueue = std::make_shared<rx::VirtualTimeScheduler>();
    rx::PublishSubject<rx::Unit> changes;
    std::vector<EventModel> items;
    mutable std::deque<rx::Duration> answerDelays;
    mutable std::vector<Query> queries;

private:
    mutable std::mutex mutex_;
};

// Every value a stream sent while the recorder lives.
template <class T>
class Recorder {
public:
    explicit Recorder(const rx::Observable<T>& stream) {
        stream.subscribe([this](const T& value) { values.push_back(value); }).disposedBy(bag_);
    }
    const T& last() const { return values.at(values.size() - 1); }
    std::vector<T> values;

private:
    rx::DisposeBag bag_;
};

inline CalendarModel calendarModel(const char* id, const char* account, const char* title, Color color) {
    return CalendarModel{id, account, title, color};
}

inline EventModel item(const char* id, TimePoint start, TimePoint end,
                       EventType type = EventType::event(EventStatus::accepted),
                       CalendarModel calendar = calendarModel("c", "Account", "Calendar", Color::rgba(1, 0, 0))) {
    EventModel event;
    event.id = id;
    event.title = id;
    event.start = start;
    event.end = end;
    event.type = type;
    event.calendar = std::move(calendar);
    return event;
}

// A reminder due at the time: its end is 23:59:59 of that day.
inline EventModel reminder(const char* id, TimePoint due) {
    auto r = item(id, due, *usCalendar().dateBySettingTime(23, 59, 59, due), EventType::reminder());
    return r;
}

} // namespace vantor::testing
