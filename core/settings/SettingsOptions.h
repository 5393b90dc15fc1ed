#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "core/dates/DateProviding.h"
#include "core/dates/FormatStyle.h"
#include "core/settings/WeekDay.h"
#include "core/values/StatusItemIconStyle.h"

// The derived contents of the settings window's pop-ups, weekday buttons and range label,
// each made from the date provider's calendar and current date.
namespace vantor {

// One entry of the icon-style pop-up.
struct IconStyleOption {
    StatusItemIconStyle style;
    QImage image; // a template image: only its alpha counts, the view gives it its colour
    std::string title;

    friend bool operator==(const IconStyleOption&, const IconStyleOption&) = default;
};

// One entry of the date-format pop-up: a style with today's date in it, or the custom entry.
struct DateFormatOption {
    FormatStyle style;
    std::string title;

    friend bool operator==(const DateFormatOption&, const DateFormatOption&) = default;
};

// The date style a stored number stands for; any number but 1-4 is the custom format (none).
FormatStyle dateStyleFromStored(unsigned stored);
// Whether the main item uses the custom pattern with this style.
bool isCustomDateStyle(FormatStyle style);

// One option per style, in the order calendar, date, day of week, each with its icon drawn
// for today.
std::vector<IconStyleOption> makeIconStyleOptions(const DateProviding& dateProvider);

// Today in the short, medium, long and full styles, leaving out a style whose text an
// earlier one already gave, then the custom entry "Custom...".
std::vector<DateFormatOption> makeDateFormatOptions(const DateProviding& dateProvider);

// "in 6h" for a range of 6 hours, with the duration abbreviated in the calendar's language;
// should the duration have no text, the number of hours followed by "h" stands in for it.
std::string makeCheckRangeLabel(const DateProviding& dateProvider, int hours);

// The seven weekdays from the calendar's first weekday on, each highlighted when its index
// is in `highlighted`.
std::vector<WeekDay> makeHighlightedWeekdaysOptions(const DateProviding& dateProvider,
                                                    const std::vector<int>& highlighted);

} // namespace vantor
