#include "core/calendar/CalendarServiceProvider.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "core/calendar/OneShot.h"
#include "core/calendar/StoreRecordMapping.h"
#include "core/dates/SystemCalendar.h"
#include "core/streams/SubjectPair.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/operators/Zip.h"

namespace vantor {
namespace {

void printLine(std::ostream& stream, const std::string& line) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    stream << line << std::endl;
}

CalendarServiceProvider::Options withDefaults(CalendarServiceProvider::Options options) {
    if (!options.currentCalendar) {
        options.currentCalendar = [] { return CurrentCalendar::system()->calendar(); };
    }
    if (!options.console) {
        options.console = [](const std::string& line) { printLine(std::cout, line); };
    }
    if (!options.warning) {
        options.warning = [](const std::string& line) { printLine(std::cerr, line); };
    }
    return options;
}

// Asks for access to one kind and prints the answer: granted or denied, or the error alone.
void askForAccess(const store::EventStore& store, store::EntityType type, const CalendarServiceProvider::Options& options) {
    const std::string kind = type == store::EntityType::event ? "events" : "reminders";
    try {
        const store::AccessResult answer = store.requestAccess(type);
        options.console(std::string(answer.granted ? "Access granted for " : "Access denied for ") + kind + "!");
        if (!answer.granted && !answer.message.empty()) {
            options.warning(answer.message);
        }
    } catch (const std::exception& error) {
        options.console(error.what());
    }
}

std::vector<std::string> identifiersOf(const std::vector<store::StoreCalendar>& calendars) {
    std::vector<std::string> identifiers;
    identifiers.reserve(calendars.size());
    for (const store::StoreCalendar& calendar : calendars) {
        identifiers.push_back(calendar.identifier);
    }
    return identifiers;
}

// The event calendars and then the reminder calendars, in store order.
std::vector<store::StoreCalendar> allCalendars(const store::EventStore& store) {
    std::vector<store::StoreCalendar> calendars = store.calendars(store::EntityType::event);
    std::vector<store::StoreCalendar> reminderCalendars = store.calendars(store::EntityType::reminder);
    calendars.insert(calendars.end(), std::make_move_iterator(reminderCalendars.begin()),
                     std::make_move_iterator(reminderCalendars.end()));
    return calendars;
}

// The store's calendars whose identifiers are listed, in store order; the order of the list
// plays no part and an identifier that names no calendar is ignored.
std::vector<store::StoreCalendar> listedCalendars(const store::EventStore& store, const std::vector<Text>& identifiers) {
    std::vector<store::StoreCalendar> kept;
    for (store::StoreCalendar& calendar : allCalendars(store)) {
        const Text identifier(calendar.identifier);
        if (std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end()) {
            kept.push_back(std::move(calendar));
        }
    }
    return kept;
}

using Options = CalendarServiceProvider::Options;

rx::Observable<std::vector<EventModel>> eventsQuery(std::shared_ptr<store::EventStore> store, const Options& options,
                                                    TimePoint from, TimePoint to,
                                                    std::vector<store::StoreCalendar> calendars) {
    return oneShot<std::vector<EventModel>>(
        [store = std::move(store), currentCalendar = options.currentCalendar, from, to, calendars = std::move(calendars)] {
            const std::vector<store::StoreEvent> events = store->events(from, to, identifiersOf(calendars));
            const StoreRecordMapping mapping(currentCalendar());
            std::vector<EventModel> models;
            models.reserve(events.size());
            for (const store::StoreEvent& event : events) {
                models.push_back(mapping.eventModel(event));
            }
            return std::optional(std::move(models));
        });
}

rx::Observable<std::vector<EventModel>> remindersQuery(std::shared_ptr<store::EventStore> store, const Options& options,
                                                       TimePoint from, TimePoint to,
                                                       std::vector<store::StoreCalendar> calendars) {
    return oneShot<std::vector<EventModel>>([store = std::move(store), options, from, to,
                                             calendars = std::move(calendars)] {
        const std::vector<store::StoreReminder> reminders =
            store->incompleteReminders(from, to, identifiersOf(calendars));
        const StoreRecordMapping mapping(options.currentCalendar());
        std::vector<EventModel> models;
        models.reserve(reminders.size());
        for (const store::StoreReminder& reminder : reminders) {
            if (auto model = mapping.reminderModel(reminder)) {
                models.push_back(std::move(*model));
            } else {
                options.warning("The reminder " + reminder.itemIdentifier + " was left out: no date matches its due date");
            }
        }
        return std::optional(std::move(models));
    });
}

} // namespace

std::shared_ptr<CalendarServiceProvider> CalendarServiceProvider::make(std::shared_ptr<store::EventStore> store,
                                                                       const NotificationCenter& notificationCenter,
                                                                       Options options) {
    return std::make_shared<CalendarServiceProvider>(Passkey(), std::move(store), notificationCenter,
                                                     std::move(options));
}

CalendarServiceProvider::CalendarServiceProvider(Passkey, std::shared_ptr<store::EventStore> store,
                                                 const NotificationCenter& notificationCenter, Options options)
    : CalendarServiceProvider(std::move(store), notificationCenter, std::move(options), makeSubjectPair<rx::Unit>()) {}

CalendarServiceProvider::CalendarServiceProvider(std::shared_ptr<store::EventStore> store,
                                                 const NotificationCenter& notificationCenter, Options options,
                                                 ChangeSubjectPair change)
    : store_(std::move(store)), options_(withDefaults(std::move(options))), changeObservable_(std::move(change.first)),
      changeObserver_(std::move(change.second)) {
    if (!store_) {
        throw std::invalid_argument("the calendar service needs an event store");
    }
    (notificationCenter.notifications(notifications::eventStoreChanged, store_.get()) |
     rx::map([](const Notification&) { return rx::unit; }))
        .subscribe(changeObserver_)
        .disposedBy(disposeBag_);
    // Copies of a centre post into the same centre.
    storeSubscription_ = store_->subscribe([center = notificationCenter, sender = store_.get()] {
        center.post(Notification{notifications::eventStoreChanged, sender});
    });
}

CalendarServiceProvider::~CalendarServiceProvider() { storeSubscription_.reset(); }

rx::Observable<rx::Unit> CalendarServiceProvider::changeObservable() const { return changeObservable_.asObservable(); }

void CalendarServiceProvider::requestAccess() const {
    auto queue = std::make_shared<rx::BackgroundScheduler>();
    queue->scheduleNow([store = store_, options = options_, changed = changeObserver_] {
        askForAccess(*store, store::EntityType::event, options);
        askForAccess(*store, store::EntityType::reminder, options);
        changed.onNext(rx::unit);
    });
}

rx::Observable<std::vector<CalendarModel>> CalendarServiceProvider::calendars() const {
    return oneShot<std::vector<CalendarModel>>(
        [weakSelf = weak_from_this()]() -> std::optional<std::vector<CalendarModel>> {
            const auto self = weakSelf.lock();
            if (!self) {
                return std::nullopt;
            }
            std::vector<CalendarModel> models;
            for (const store::StoreCalendar& calendar : allCalendars(*self->store_)) {
                models.push_back(StoreRecordMapping::calendarModel(calendar));
            }
            return models;
        });
}

rx::Observable<std::vector<EventModel>> CalendarServiceProvider::events(
    TimePoint from, TimePoint to, std::vector<store::StoreCalendar> calendars) const {
    return eventsQuery(store_, options_, from, to, std::move(calendars));
}

rx::Observable<std::vector<EventModel>> CalendarServiceProvider::reminders(
    TimePoint from, TimePoint to, std::vector<store::StoreCalendar> calendars) const {
    return remindersQuery(store_, options_, from, to, std::move(calendars));
}

rx::Observable<std::vector<EventModel>> CalendarServiceProvider::calendarItems(
    TimePoint from, TimePoint to, std::vector<Text> calendarIdentifiers) const {
    // The calendars are looked up with the query, off the caller's thread: the store's first
    // read loads every file.
    return oneShot<std::vector<store::StoreCalendar>>(
               [store = store_, identifiers = std::move(calendarIdentifiers)] {
                   return std::optional(listedCalendars(*store, identifiers));
               }) |
           rx::flatMapLatest([store = store_, options = options_, from, to](const std::vector<store::StoreCalendar>& kept) {
               return rx::zip(eventsQuery(store, options, from, to, kept), remindersQuery(store, options, from, to, kept),
                              [](const std::vector<EventModel>& events, const std::vector<EventModel>& reminders) {
                                  std::vector<EventModel> items;
                                  items.reserve(events.size() + reminders.size());
                                  items.insert(items.end(), events.begin(), events.end());
                                  items.insert(items.end(), reminders.begin(), reminders.end());
                                  return items;
                              });
           });
}

} // namespace vantor
