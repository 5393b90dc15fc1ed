#pragma once

#include "core/values/Color.h"
#include "core/values/Text.h"

namespace vantor {

// One calendar: its store identifier, its account (the source's title), title and colour.
// The identifier is compared by its bytes (it names a folder), the texts canonically.
struct CalendarModel {
    Text id;
    Text account;
    Text title;
    Color color;

    friend bool operator==(const CalendarModel& a, const CalendarModel& b) {
        return sameBytes(a.id, b.id) && a.account == b.account && a.title == b.title && a.color == b.color;
    }
};

} // namespace vantor
