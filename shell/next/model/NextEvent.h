#pragma once

#include <cstdint>

#include "core/model/EventBarStyle.h"
#include "core/model/EventModel.h"
#include "core/values/Text.h"
#include "core/values/TimePoint.h"

namespace vantor {

// Which kind of item one next-item model looks for, and so which status item it serves.
enum class NextEventType : std::uint8_t { event, reminder };

// The name under which the status bar knows the item of that kind.
constexpr const char* autosaveName(NextEventType type) {
    return type == NextEventType::event ? "event_status_item" : "reminder_status_item";
}

// One occurrence the user skipped in the menu bar.
struct Skipped {
    Text id;
    TimePoint start;

    friend bool operator==(const Skipped&, const Skipped&) = default;
};

// The chosen item and whether it has started.
struct NextEvent {
    EventModel event;
    bool isInProgress = false;

    friend bool operator==(const NextEvent&, const NextEvent&) = default;
};

} // namespace vantor
