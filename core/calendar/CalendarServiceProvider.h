#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/Calendar.h"
#include "platform/eventstore/EventStore.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"

namespace vantor {

// The calendar service over one shared event store. The store's change callback posts
// `eventStoreChanged`, with the store as sender, into the notification centre, and the
// service's change stream follows the centre's notifications of its store. The store is safe
// to use from several threads at once, so the service takes no locks and caches nothing.
class CalendarServiceProvider final : public CalendarServiceProviding,
                                      public std::enable_shared_from_this<CalendarServiceProvider> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    struct Options {
        // The user's current calendar at the time of a conversion; the system's when unset.
        std::function<Calendar()> currentCalendar;
        // Receives the access answers, one line each; standard output when unset.
        std::function<void(const std::string&)> console;
        // Receives why access was refused; standard error when unset.
        std::function<void(const std::string&)> warning;
    };

    // The service lives in a shared pointer: `calendars` holds it weakly.
    static std::shared_ptr<CalendarServiceProvider>
    make(std::shared_ptr<store::EventStore> store, const NotificationCenter& notificationCenter, Options options = {});

    CalendarServiceProvider(Passkey, std::shared_ptr<store::EventStore> store,
                            const NotificationCenter& notificationCenter, Options options);
    ~CalendarServiceProvider() override;
    CalendarServiceProvider(const CalendarServiceProvider&) = delete;
    CalendarServiceProvider& operator=(const CalendarServiceProvider&) = delete;

    rx::Observable<rx::Unit> changeObservable() const override;
    void requestAccess() const override;
    rx::Observable<std::vector<CalendarModel>> calendars() const override;
    // The events (every occurrence) overlapping [from, to) in the given calendars, in store order.
    rx::Observable<std::vector<EventModel>> events(TimePoint from, TimePoint to,
                                                   std::vector<store::StoreCalendar> calendars) const;
    // The incomplete reminders due in [from, to) in the given calendars, in store order.
    rx::Observable<std::vector<EventModel>> reminders(TimePoint from, TimePoint to,
                                                      std::vector<store::StoreCalendar> calendars) const;
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint from, TimePoint to,
                                                          std::vector<Text> calendarIdentifiers) const override;
    // Once answered, the windows of the same length before and after this one are expanded in
    // the background, so that turning to the next or previous month finds them ready.
    rx::Observable<std::shared_ptr<const std::vector<EventModel>>>
    sharedCalendarItems(TimePoint from, TimePoint to, std::vector<Text> calendarIdentifiers) const override;
    rx::Observable<rx::Unit> completeReminder(Text itemIdentifier) const override;
    rx::Observable<rx::Unit> rescheduleReminder(Text itemIdentifier, TimePoint due) const override;
    rx::Observable<rx::Unit> changeStatus(Text itemIdentifier, TimePoint occurrenceStart,
                                          EventStatus status) const override;

private:
    using ChangeSubjectPair = std::pair<rx::PublishSubject<rx::Unit>, rx::Observer<rx::Unit>>;

    CalendarServiceProvider(std::shared_ptr<store::EventStore> store, const NotificationCenter& notificationCenter,
                            Options options, ChangeSubjectPair change);

    const std::shared_ptr<store::EventStore> store_;
    const Options options_;
    rx::DisposeBag disposeBag_;
    rx::PublishSubject<rx::Unit> changeObservable_;
    rx::Observer<rx::Unit> changeObserver_;
    // Last, so that it ends first: no change callback runs once destruction has begun.
    store::StoreSubscription storeSubscription_;
};

} // namespace vantor
