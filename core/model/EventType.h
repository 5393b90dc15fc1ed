#pragma once

#include <cstdint>

#include "core/model/EventStatus.h"

namespace vantor {

// The kind of a calendar item: an event with the user's answer, a birthday or a reminder.
class EventType {
public:
    enum class Kind : std::uint8_t { event, birthday, reminder };

    static constexpr EventType event(EventStatus status) { return EventType(Kind::event, status); }
    static constexpr EventType birthday() { return EventType(Kind::birthday, EventStatus::unknown); }
    static constexpr EventType reminder() { return EventType(Kind::reminder, EventStatus::unknown); }

    constexpr Kind kind() const { return kind_; }
    constexpr bool isEvent() const { return kind_ == Kind::event; }
    constexpr bool isBirthday() const { return kind_ == Kind::birthday; }
    constexpr bool isReminder() const { return kind_ == Kind::reminder; }
    // The user's answer; meaningful only for an event.
    constexpr EventStatus status() const { return status_; }

    friend constexpr bool operator==(EventType a, EventType b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::event || a.status_ == b.status_);
    }

private:
    constexpr EventType(Kind kind, EventStatus status) : kind_(kind), status_(status) {}
    Kind kind_;
    EventStatus status_;
};

} // namespace vantor
