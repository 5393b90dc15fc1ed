#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/values/Text.h"

namespace vantor::store {

// An attendee's answer, numbered as the platform numbers it.
enum class ParticipantStatus : std::uint8_t {
    unknown = 0,
    pending = 1,
    accepted = 2,
    declined = 3,
    tentative = 4,
    delegated = 5,
    completed = 6,
    inProcess = 7,
};

// One ATTENDEE (or the ORGANIZER) of an event.
struct StoreAttendee {
    Text url;                 // the calendar address as written, e.g. "mailto:a@b"
    std::optional<Text> name; // CN
    ParticipantStatus participantStatus = ParticipantStatus::unknown;
    bool isCurrentUser = false; // the address is one of the calendar's `addresses`

    friend bool operator==(const StoreAttendee&, const StoreAttendee&) = default;
};

} // namespace vantor::store
