#include "core/calendar/CalendarServiceProvider.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "core/calendar/EventModels.h"
#include "core/calendar/OneShot.h"
#include "core/calendar/StoreRecordMapping.h"
#include "core/dates/SystemCalendar.h"
#include "core/streams/SubjectPair.h"
#include "platform/log/Log.h"
#include "platform/rx/BackgroundScheduler.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/operators/Zip.h"
#include "platform/threads/FreedMemory.h"

namespace vantor {
namespace {

CalendarServiceProvider::Options withDefaults(CalendarServiceProvider::Options options) {
    if (!options.currentCalendar) {
        options.currentCalendar = [] { return CurrentCalendar::system()->calendar(); };
    }
    if (!options.console) {
        options.console = [](const std::string& line) { log::console(line); };
    }
    if (!options.warning) {
        options.warning = [](const std::string& line) { log::warning(line); };
    }
    return options;
}

// Asks for access to one kind and prints the answer: granted or denied, or the error alone.
void askForAccess(const store::EventStore& store, store::EntityType type,
                  const CalendarServiceProvider::Options& options) {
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
        identifiers.emplace_back(calendar.identifier.str());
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

using Options = CalendarServiceProvider::Options;

// Gives the memory of freed months back to the system once the months stop changing: their
// thousands of items were made on the queries' background threads (and their expansion on
// the worker pool's), and what those threads freed
// stays with them unless it is given back. Doing so at every change would slow down the next
// one while the user browses.
void returnFreedMemoryWhenQuiet() {
    static std::atomic<std::uint64_t> releases{0};
    const std::uint64_t release = ++releases;
    rx::BackgroundScheduler().scheduleAfter(std::chrono::milliseconds(500), [release] {
        if (releases == release) {
            threads::returnFreedMemory();
        }
    });
}

// A list of items made for one consumer, handed on without copying.
using ItemList = std::shared_ptr<std::vector<EventModel>>;

// Has the store expand the windows before and after a grid's window on a background thread,
// so that the next month the user turns to is read from expanded windows. Only the latest
// grid's neighbours are prepared: a user turning months quickly leaves no queue behind.
// The store is not kept alive for it.
void prepareNeighbours(const std::shared_ptr<store::EventStore>& store, const Options& options, TimePoint from,
                       TimePoint to, std::vector<std::string> calendars) {
    static std::atomic<std::uint64_t> grids{0};
    const std::uint64_t grid = ++grids;
    rx::BackgroundScheduler().scheduleNow([weakStore = std::weak_ptr(store), warning = options.warning, from, to,
                                           calendars = std::move(calendars), grid] {
        const auto span = to - from;
        for (const auto& [start, end] : {std::pair(to, to + span), std::pair(from - span, from)}) {
            const auto alive = weakStore.lock();
            if (!alive || grids != grid) {
                return;
            }
            try {
                alive->events(start, end, calendars);
            } catch (const std::exception& error) {
                warning(std::string("Could not read the calendars ahead: ") + error.what());
                return;
            }
        }
    });
}

// The store keeps the listed calendars that it has, in its own order; an identifier that
// names no calendar is ignored, and an empty list finds nothing. With `prepare`, the windows
// beside this one are expanded once it is answered.
rx::Observable<ItemList> eventsQuery(std::shared_ptr<store::EventStore> store, const Options& options, TimePoint from,
                                     TimePoint to, std::vector<std::string> calendars, bool prepare = false) {
    return oneShot<ItemList>([store = std::move(store), options, from, to, calendars = std::move(calendars), prepare] {
        std::vector<store::StoreEvent> events = store->events(from, to, calendars);
        // A month of busy calendars holds thousands of occurrences, most of them repeats.
        auto models =
            std::make_shared<std::vector<EventModel>>(eventModels(std::move(events), options.currentCalendar()));
        if (prepare) {
            prepareNeighbours(store, options, from, to, calendars);
        }
        // The expansion of a month not asked for before leaves its scratch on the pool's
        // threads: given back once the user stops browsing, not on the way to this answer.
        returnFreedMemoryWhenQuiet();
        return std::optional(std::move(models));
    });
}

rx::Observable<ItemList> remindersQuery(std::shared_ptr<store::EventStore> store, const Options& options,
                                        TimePoint from, TimePoint to, std::vector<std::string> calendars) {
    return oneShot<ItemList>([store = std::move(store), options, from, to, calendars = std::move(calendars)] {
        const std::vector<store::StoreReminder> reminders = store->incompleteReminders(from, to, calendars);
        const StoreRecordMapping mapping(options.currentCalendar());
        auto models = std::make_shared<std::vector<EventModel>>();
        models->reserve(reminders.size());
        for (const store::StoreReminder& reminder : reminders) {
            if (auto model = mapping.reminderModel(reminder)) {
                models->push_back(std::move(*model));
            } else {
                options.warning("The reminder " + std::string(reminder.itemIdentifier.str()) +
                                " was left out: no date matches its due date");
            }
        }
        return std::optional(models);
    });
}

std::vector<EventModel> copied(const ItemList& items) { return *items; }

// The events followed by the reminders. Each list was made for this one consumer, so its
// items are moved, not copied.
std::vector<EventModel> joined(const ItemList& events, const ItemList& reminders) {
    std::vector<EventModel> items = std::move(*events);
    items.insert(items.end(), std::make_move_iterator(reminders->begin()), std::make_move_iterator(reminders->end()));
    return items;
}

// A list whose items are freed on a background queue once its last reader lets go of it.
// Freeing a month's thousands of items takes a millisecond or more, which would otherwise fall
// on whichever thread drops the list last: the main thread, or a stream's thread that the next
// month's values wait behind.
class ReleasedInBackground {
public:
    explicit ReleasedInBackground(std::vector<EventModel> items) : items_(std::move(items)) {}
    ReleasedInBackground(const ReleasedInBackground&) = delete;
    ReleasedInBackground& operator=(const ReleasedInBackground&) = delete;
    ~ReleasedInBackground() {
        if (!items_.empty()) {
            rx::BackgroundScheduler().scheduleNow([items = std::move(items_)]() mutable {
                std::vector<EventModel>().swap(items);
                returnFreedMemoryWhenQuiet();
            });
        }
    }

    const std::vector<EventModel>& items() const { return items_; }

private:
    std::vector<EventModel> items_;
};

std::shared_ptr<const std::vector<EventModel>> joinedShared(const ItemList& events, const ItemList& reminders) {
    auto owner = std::make_shared<const ReleasedInBackground>(joined(events, reminders));
    return std::shared_ptr<const std::vector<EventModel>>(owner, &owner->items());
}

std::vector<std::string> identifierStrings(const std::vector<Text>& identifiers) {
    std::vector<std::string> strings;
    strings.reserve(identifiers.size());
    for (const Text& identifier : identifiers) {
        strings.emplace_back(identifier.str());
    }
    return strings;
}

} // namespace

std::shared_ptr<CalendarServiceProvider> CalendarServiceProvider::make(std::shared_ptr<store::EventStore> store,
                                                                       const NotificationCenter& notificationCenter,
                                                                       Options options) {
    return std::make_shared<CalendarServiceProvider>(Passkey(), std::move(store), notificationCenter,
                                                     std::move(options));
}

CalendarServiceProvider::CalendarServiceProvider(Passkey, std::shared_ptr<store::EventStore> store,
                                                 const NotificationCenter& notificationCenter, Options options) :
      CalendarServiceProvider(std::move(store), notificationCenter, std::move(options), makeSubjectPair<rx::Unit>()) {}

CalendarServiceProvider::CalendarServiceProvider(std::shared_ptr<store::EventStore> store,
                                                 const NotificationCenter& notificationCenter, Options options,
                                                 ChangeSubjectPair change) :
      store_(std::move(store)),
      options_(withDefaults(std::move(options))), changeObservable_(std::move(change.first)),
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

rx::Observable<std::vector<EventModel>>
CalendarServiceProvider::events(TimePoint from, TimePoint to, std::vector<store::StoreCalendar> calendars) const {
    return eventsQuery(store_, options_, from, to, identifiersOf(calendars)) | rx::map(copied);
}

rx::Observable<std::vector<EventModel>>
CalendarServiceProvider::reminders(TimePoint from, TimePoint to, std::vector<store::StoreCalendar> calendars) const {
    return remindersQuery(store_, options_, from, to, identifiersOf(calendars)) | rx::map(copied);
}

rx::Observable<std::vector<EventModel>>
CalendarServiceProvider::calendarItems(TimePoint from, TimePoint to, std::vector<Text> calendarIdentifiers) const {
    // The store picks the listed calendars itself, with the query and off the caller's thread:
    // its first read loads every file. Events and reminders are asked for the same list.
    const std::vector<std::string> calendars = identifierStrings(calendarIdentifiers);
    return rx::zip(eventsQuery(store_, options_, from, to, calendars),
                   remindersQuery(store_, options_, from, to, calendars), joined);
}

rx::Observable<std::shared_ptr<const std::vector<EventModel>>>
CalendarServiceProvider::sharedCalendarItems(TimePoint from, TimePoint to,
                                             std::vector<Text> calendarIdentifiers) const {
    const std::vector<std::string> calendars = identifierStrings(calendarIdentifiers);
    return rx::zip(eventsQuery(store_, options_, from, to, calendars, true),
                   remindersQuery(store_, options_, from, to, calendars), joinedShared);
}

} // namespace vantor
