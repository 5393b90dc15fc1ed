#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include "core/calendar/CalendarServiceProviding.h"

namespace vantor::shell {

// Counts the calendar writes that have been asked for and not yet finished, so that the
// application can wait for them before it ends: an answer to an invitation or a moved
// reminder that is being written when the user quits is not lost.
class WritesInFlight {
public:
    void begin();
    void end();
    std::size_t count() const;
    // Waits until no write is in flight or the timeout has passed; true when none is left.
    bool waitUntilIdle(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable idle_;
    std::size_t count_ = 0;
};

// The calendar service with its writes counted: a write is in flight from the subscription
// to its stream until the stream ends or the subscription is given up. Reads pass through.
class CountedCalendarService final : public CalendarServiceProviding {
public:
    CountedCalendarService(std::shared_ptr<const CalendarServiceProviding> service,
                           std::shared_ptr<WritesInFlight> writes);

    rx::Observable<rx::Unit> changeObservable() const override;
    void requestAccess() const override;
    rx::Observable<std::vector<CalendarModel>> calendars() const override;
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint from, TimePoint to,
                                                          std::vector<Text> calendarIdentifiers) const override;
    rx::Observable<std::shared_ptr<const std::vector<EventModel>>>
    sharedCalendarItems(TimePoint from, TimePoint to, std::vector<Text> calendarIdentifiers) const override;
    rx::Observable<rx::Unit> completeReminder(Text itemIdentifier) const override;
    rx::Observable<rx::Unit> rescheduleReminder(Text itemIdentifier, TimePoint due) const override;
    rx::Observable<rx::Unit> changeStatus(Text itemIdentifier, TimePoint occurrenceStart,
                                          EventStatus status) const override;

private:
    rx::Observable<rx::Unit> counted(rx::Observable<rx::Unit> write) const;

    std::shared_ptr<const CalendarServiceProviding> service_;
    std::shared_ptr<WritesInFlight> writes_;
};

} // namespace vantor::shell
