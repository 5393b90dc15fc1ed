#include "platform/eventstore/EventStore.h"

#include <stdexcept>

#include "platform/eventstore/CalendarRoot.h"
#include "platform/eventstore/internal/ItemEdits.h"
#include "platform/eventstore/internal/StoreState.h"

namespace vantor::store {
namespace {

std::filesystem::path normalizedRoot(const std::filesystem::path& root) {
    std::filesystem::path result = root.lexically_normal();
    if (result.filename().empty() && result.has_parent_path() && result != result.root_path()) {
        result = result.parent_path();
    }
    return result;
}

} // namespace

EventStore::EventStore(std::filesystem::path root, Options options) : root_(normalizedRoot(root)) {
    if (!options.currentTimeZone) {
        throw std::invalid_argument("the event store needs the user's current time zone");
    }
    scheduler_ = options.scheduler ? options.scheduler : std::shared_ptr<ChangeScheduler>(makeThreadScheduler());
    state_ = std::make_shared<StoreState>(root_, std::move(options), scheduler_);
    state_->startWatching();
}

EventStore::~EventStore() {
    state_->stopWatching();
    scheduler_.reset(); // a scheduler of the store's own stops here, after any running delivery
    state_.reset();
}

AccessResult EventStore::requestAccess(EntityType) const { return accessToRoot(root_); }

std::vector<StoreCalendar> EventStore::calendars(EntityType type) const { return state_->calendars(type); }

std::vector<StoreEvent> EventStore::events(TimePoint from, TimePoint to,
                                           const std::optional<std::vector<std::string>>& calendarIdentifiers) const {
    return state_->events(from, to, calendarIdentifiers);
}

std::vector<StoreReminder>
EventStore::incompleteReminders(TimePoint from, TimePoint to,
                                const std::optional<std::vector<std::string>>& calendarIdentifiers) const {
    return state_->reminders(from, to, calendarIdentifiers);
}

std::optional<EventStore::ItemKind> EventStore::item(const std::string& itemIdentifier) const {
    return state_->item(itemIdentifier);
}

void EventStore::setParticipantStatus(const std::string& itemIdentifier, TimePoint occurrenceStart,
                                      ParticipantStatus status) {
    state_->write(itemIdentifier, [&](const std::string& text, const EditContext& context) {
        return EditedItem{withParticipantStatus(text, context, occurrenceStart, status), std::nullopt};
    });
}

void EventStore::completeReminder(const std::string& itemIdentifier) {
    state_->write(itemIdentifier,
                  [](const std::string& text, const EditContext& context) { return withCompletion(text, context); });
}

void EventStore::setReminderDue(const std::string& itemIdentifier, TimePoint due) {
    state_->write(itemIdentifier,
                  [&](const std::string& text, const EditContext& context) { return withDue(text, context, due); });
}

StoreSubscription EventStore::subscribe(std::function<void()> onChange) {
    const auto& subscribers = state_->subscribers();
    return StoreSubscription(subscribers, subscribers->add(std::move(onChange)));
}

} // namespace vantor::store
