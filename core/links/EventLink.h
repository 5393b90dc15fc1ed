#pragma once

#include "core/model/Url.h"

namespace vantor {

// The one link that an item's row and details show.
struct EventLink {
    Url url;        // for a meeting, the link in the meeting application's form where one applies
    bool isMeeting; // the link belongs to a known online-meeting service

    friend bool operator==(const EventLink&, const EventLink&) = default;
};

} // namespace vantor
