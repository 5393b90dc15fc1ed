#pragma once

namespace vantor {

// How an item's colour bar is drawn: filled with the calendar's colour, or with a 1-point
// border in that colour and no fill (an event the user answered maybe).
enum class EventBarStyle {
    filled,
    bordered,
};

} // namespace vantor
