#pragma once

#include <string>

namespace vantor {

// One weekday as a button or column header shows it.
struct WeekDay {
    std::string title; // the calendar's very short weekday symbol
    bool isHighlighted = false;
    int index = 0; // 0 Sunday to 6 Saturday, as in the highlighted-weekdays setting

    friend bool operator==(const WeekDay&, const WeekDay&) = default;
};

} // namespace vantor
