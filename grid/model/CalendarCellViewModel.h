#pragma once

#include <cstdint>
#include <vector>

#include "core/dates/Calendar.h"
#include "core/values/Color.h"
#include "core/values/TimePoint.h"
#include "grid/model/EventList.h"

namespace vantor {

// The border a day cell draws, by meaning; the view resolves it in the current palette.
enum class CellBorderColor : std::uint8_t { clear, accent, secondaryLabel, tertiaryLabel };

// The value one day cell of the month grid is drawn from.
struct CalendarCellViewModel {
    TimePoint date;       // midnight of the cell's day in `calendar`
    bool inMonth = false; // the day lies in the shown month
    bool isToday = false;
    bool isSelected = false;
    bool isHovered = false;
    EventList events;  // the day's items after the declined and search filters, in query order
    Calendar calendar; // the day number is read with it

    // Today's mark wins over the selection, the selection over the hover.
    CellBorderColor borderColor() const;

    // One colour per distinct calendar colour of the items, ordered by account and then
    // calendar title (lower-cased for the calendar's locale, compared as plain strings,
    // stable); may be empty and has no upper bound.
    std::vector<Color> eventColors() const;

    friend bool operator==(const CalendarCellViewModel&, const CalendarCellViewModel&) = default;
};

} // namespace vantor
