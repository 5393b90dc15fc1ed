#include "shell/app/WritesInFlight.h"

#include <atomic>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/operators/Creation.h"

namespace vantor::shell {

void WritesInFlight::begin() {
    const std::lock_guard lock(mutex_);
    ++count_;
}

void WritesInFlight::end() {
    {
        const std::lock_guard lock(mutex_);
        if (count_ > 0) {
            --count_;
        }
    }
    idle_.notify_all();
}

std::size_t WritesInFlight::count() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

bool WritesInFlight::waitUntilIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return count_ == 0; });
}

CountedCalendarService::CountedCalendarService(std::shared_ptr<const CalendarServiceProviding> service,
                                               std::shared_ptr<WritesInFlight> writes) :
      service_(std::move(service)),
      writes_(std::move(writes)) {}

rx::Observable<rx::Unit> CountedCalendarService::changeObservable() const { return service_->changeObservable(); }

void CountedCalendarService::requestAccess() const { service_->requestAccess(); }

rx::Observable<std::vector<CalendarModel>> CountedCalendarService::calendars() const { return service_->calendars(); }

rx::Observable<std::vector<EventModel>>
CountedCalendarService::calendarItems(TimePoint from, TimePoint to, std::vector<Text> calendarIdentifiers) const {
    return service_->calendarItems(from, to, std::move(calendarIdentifiers));
}

rx::Observable<std::shared_ptr<const std::vector<EventModel>>>
CountedCalendarService::sharedCalendarItems(TimePoint from, TimePoint to, std::vector<Text> calendarIdentifiers) const {
    return service_->sharedCalendarItems(from, to, std::move(calendarIdentifiers));
}

rx::Observable<rx::Unit> CountedCalendarService::completeReminder(Text itemIdentifier) const {
    return counted(service_->completeReminder(std::move(itemIdentifier)));
}

rx::Observable<rx::Unit> CountedCalendarService::rescheduleReminder(Text itemIdentifier, TimePoint due) const {
    return counted(service_->rescheduleReminder(std::move(itemIdentifier), due));
}

rx::Observable<rx::Unit> CountedCalendarService::changeStatus(Text itemIdentifier, TimePoint occurrenceStart,
                                                              EventStatus status) const {
    return counted(service_->changeStatus(std::move(itemIdentifier), occurrenceStart, status));
}

rx::Observable<rx::Unit> CountedCalendarService::counted(rx::Observable<rx::Unit> write) const {
    return rx::create<rx::Unit>([write = std::move(write), writes = writes_](const rx::Observer<rx::Unit>& observer) {
        // Ends the count once, whichever comes first: the write's end or the subscriber leaving.
        auto ended = std::make_shared<std::atomic<bool>>(false);
        auto endOnce = [ended, writes] {
            if (!ended->exchange(true)) {
                writes->end();
            }
        };
        writes->begin();
        const rx::Disposable subscription =
            write.subscribe(rx::Observer<rx::Unit>::make([observer](const rx::Unit& value) { observer.onNext(value); },
                                                         [observer, endOnce](std::exception_ptr error) {
                                                             endOnce();
                                                             observer.onError(std::move(error));
                                                         },
                                                         [observer, endOnce] {
                                                             endOnce();
                                                             observer.onCompleted();
                                                         }));
        return rx::Disposable::create([subscription, endOnce] {
            subscription.dispose();
            endOnce();
        });
    });
}

} // namespace vantor::shell
