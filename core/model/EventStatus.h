#pragma once

#include <cstdint>

namespace vantor {

// The user's answer to an invitation.
enum class EventStatus : std::uint8_t { accepted, maybe, pending, declined, unknown };

// Statuses sort accepted, maybe, declined, pending, unknown.
constexpr unsigned sortKey(EventStatus s) {
    switch (s) {
    case EventStatus::accepted:
        return 1;
    case EventStatus::maybe:
        return 2;
    case EventStatus::pending:
        return 4;
    case EventStatus::declined:
        return 3;
    case EventStatus::unknown:
        return 5;
    }
    return 5;
}

constexpr bool operator<(EventStatus a, EventStatus b) { return sortKey(a) < sortKey(b); }
constexpr bool operator<=(EventStatus a, EventStatus b) { return sortKey(a) <= sortKey(b); }
constexpr bool operator>(EventStatus a, EventStatus b) { return sortKey(a) > sortKey(b); }
constexpr bool operator>=(EventStatus a, EventStatus b) { return sortKey(a) >= sortKey(b); }

} // namespace vantor
