#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/Color.h"
#include "core/values/Text.h"

namespace vantor::store {

// What a calendar folder holds, as its `kind` file says.
enum class CalendarKind : std::uint8_t { ordinary, birthdays, subscription };

// One calendar folder of the store.
struct StoreCalendar {
    Text identifier;  // the folder's path relative to the root
    Text sourceTitle; // the account: the name of the folder that holds it
    Text title;       // `displayname`, else the folder's name
    Color color;      // `color`, else a colour chosen from the identifier
    CalendarKind kind = CalendarKind::ordinary;
    std::vector<std::string> addresses; // the user's own calendar addresses (`addresses`)

    bool isSubscribed() const { return kind == CalendarKind::subscription; }

    // Texts compare byte for byte: a folder renamed to a canonically equivalent name has
    // still changed.
    friend bool operator==(const StoreCalendar& a, const StoreCalendar& b) {
        return a.identifier.str() == b.identifier.str() && a.sourceTitle.str() == b.sourceTitle.str() &&
               a.title.str() == b.title.str() && a.color == b.color && a.kind == b.kind && a.addresses == b.addresses;
    }
};

// The two kinds of item a calendar can hold, numbered as the platform numbers them.
enum class EntityType : std::uint8_t { event = 0, reminder = 1 };

} // namespace vantor::store
