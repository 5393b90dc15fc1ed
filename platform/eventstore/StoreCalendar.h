#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Color.h"

namespace vantor::store {

// What a calendar folder holds, as its `kind` file says.
enum class CalendarKind : std::uint8_t { ordinary, birthdays, subscription };

// One calendar folder of the store.
struct StoreCalendar {
    std::string identifier;             // the folder's path relative to the root
    std::string sourceTitle;            // the account: the name of the folder that holds it
    std::string title;                  // `displayname`, else the folder's name
    Color color;                        // `color`, else a colour chosen from the identifier
    CalendarKind kind = CalendarKind::ordinary;
    std::vector<std::string> addresses; // the user's own calendar addresses (`addresses`)

    bool isSubscribed() const { return kind == CalendarKind::subscription; }

    friend bool operator==(const StoreCalendar&, const StoreCalendar&) = default;
};

// The two kinds of item a calendar can hold, numbered as the platform numbers them.
enum class EntityType : std::uint8_t { event = 0, reminder = 1 };

} // namespace vantor::store
