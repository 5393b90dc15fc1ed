// The three writes of the calendar service: completing a reminder, moving its due date and
// answering an invitation.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "core/calendar/CalendarServiceProvider.h"
#include "core/calendar/CalendarWriteError.h"
#include "core/calendar/OneShot.h"
#include "core/model/UnexpectedError.h"
#include "platform/eventstore/StoreError.h"

namespace vantor {
namespace {

void requireReminder(const store::EventStore& store, const std::string& itemIdentifier) {
    if (store.item(itemIdentifier) != store::EventStore::ItemKind::reminder) {
        throw UnexpectedError("🔥 Not a reminder");
    }
}

// The occurrence of the event that starts at `start`. Among several occurrences of the item
// overlapping that second (a series whose occurrences overlap), the one starting there wins,
// so that an earlier, longer occurrence is never changed in its place.
std::optional<store::StoreEvent> findOccurrence(const store::EventStore& store, const Text& itemIdentifier,
                                                TimePoint start) {
    std::optional<store::StoreEvent> first;
    for (store::StoreEvent& event : store.events(start, start + std::chrono::seconds(1))) {
        if (event.itemIdentifier() != itemIdentifier) {
            continue;
        }
        if (event.start() == start) {
            return std::move(event);
        }
        if (!first) {
            first = std::move(event);
        }
    }
    return first;
}

const store::StoreAttendee* currentUser(const store::StoreEvent& event) {
    if (!event.attendees()) {
        return nullptr;
    }
    for (const store::StoreAttendee& attendee : *event.attendees()) {
        if (attendee.isCurrentUser) {
            return &attendee;
        }
    }
    return nullptr;
}

// The store's answer for a status the user can give; none for pending and unknown.
std::optional<store::ParticipantStatus> storeAnswer(EventStatus status) {
    switch (status) {
    case EventStatus::accepted:
        return store::ParticipantStatus::accepted;
    case EventStatus::maybe:
        return store::ParticipantStatus::tentative;
    case EventStatus::declined:
        return store::ParticipantStatus::declined;
    case EventStatus::pending:
    case EventStatus::unknown:
        return std::nullopt;
    }
    return std::nullopt;
}

CalendarWriteError::Reason reasonOfSystemError(int error) {
    using Reason = CalendarWriteError::Reason;
    switch (error) {
    case ENOSPC:
        return Reason::diskFull;
    case EDQUOT:
        return Reason::quotaExceeded;
    case EFBIG:
        return Reason::fileTooLarge;
    case EROFS:
        return Reason::readOnly;
    case EACCES:
    case EPERM:
        return Reason::noPermission;
    default:
        return Reason::otherSystemError;
    }
}

// Runs one write of the store, turning its failures to save into CalendarWriteError; what it
// refused for what the file holds (its own plain words) passes on as it is.
template <class Write>
void saving(Write&& write) {
    try {
        write();
    } catch (const store::StoreError& error) {
        switch (error.code()) {
        case store::StoreError::Code::io:
            throw CalendarWriteError(reasonOfSystemError(error.systemError()), error.what(),
                                     error.systemError() != 0 ? std::strerror(error.systemError()) : error.what());
        case store::StoreError::Code::conflict:
            throw CalendarWriteError(CalendarWriteError::Reason::changedMeanwhile, error.what());
        case store::StoreError::Code::notFound:
            throw CalendarWriteError(CalendarWriteError::Reason::gone, error.what());
        default:
            throw;
        }
    }
}

} // namespace

rx::Observable<rx::Unit> CalendarServiceProvider::completeReminder(Text itemIdentifier) const {
    return oneShot<rx::Unit>([store = store_, identifier = std::string(itemIdentifier.str())] {
        requireReminder(*store, identifier);
        saving([&] { store->completeReminder(identifier); });
        return std::optional(rx::unit);
    });
}

rx::Observable<rx::Unit> CalendarServiceProvider::rescheduleReminder(Text itemIdentifier, TimePoint due) const {
    // The store is handed the instant itself: it writes it in the form the DUE already has (a
    // date, a UTC time, a time in the item's own zone) and replaces every alarm by one at it.
    return oneShot<rx::Unit>([store = store_, identifier = std::string(itemIdentifier.str()), due] {
        requireReminder(*store, identifier);
        saving([&] { store->setReminderDue(identifier, due); });
        return std::optional(rx::unit);
    });
}

rx::Observable<rx::Unit> CalendarServiceProvider::changeStatus(Text itemIdentifier, TimePoint occurrenceStart,
                                                               EventStatus status) const {
    return oneShot<rx::Unit>(
        [store = store_, identifier = std::move(itemIdentifier), occurrenceStart, status]() -> std::optional<rx::Unit> {
            const std::optional<store::StoreEvent> occurrence = findOccurrence(*store, identifier, occurrenceStart);
            if (!occurrence) {
                throw UnexpectedError("🔥 Event not found");
            }
            const store::StoreAttendee* user = currentUser(*occurrence);
            if (user == nullptr) {
                throw UnexpectedError("🔥 User not found");
            }
            const std::optional<store::ParticipantStatus> answer = storeAnswer(status);
            if (!answer) {
                return std::nullopt;
            }
            if (user->participantStatus != *answer) {
                // A write names the occurrence by the start its series gave it, which an
                // override may have moved.
                saving([&] {
                    store->setParticipantStatus(std::string(occurrence->itemIdentifier().str()),
                                                occurrence->occurrenceStart(), *answer);
                });
            }
            return rx::unit;
        });
}

} // namespace vantor
