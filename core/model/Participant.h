#pragma once

#include <functional>

#include "core/model/EventStatus.h"
#include "core/values/Text.h"

namespace vantor {

// One attendee of an event.
struct Participant {
    Text name;
    EventStatus status = EventStatus::unknown;
    bool isOrganizer = false;
    bool isCurrentUser = false;

    friend bool operator==(const Participant&, const Participant&) = default;
};

} // namespace vantor

template <>
struct std::hash<vantor::Participant> {
    std::size_t operator()(const vantor::Participant& p) const {
        std::size_t h = p.name.hash();
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(static_cast<std::size_t>(p.status));
        mix(p.isOrganizer ? 1 : 0);
        mix(p.isCurrentUser ? 1 : 0);
        return h;
    }
};
