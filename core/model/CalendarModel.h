#pragma once

#include "core/values/Color.h"
#include "core/values/Text.h"

namespace vantor {

// One calendar: its store identifier, its account (the source's title), title and colour.
struct CalendarModel {
    Text id;
    Text account;
    Text title;
    Color color;

    friend bool operator==(const CalendarModel&, const CalendarModel&) = default;
};

} // namespace vantor
