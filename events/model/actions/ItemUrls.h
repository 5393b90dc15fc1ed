#pragma once

#include <string>
#include <string_view>

#include "core/dates/Calendar.h"
#include "core/model/EventModel.h"
#include "core/model/TimeZone.h"
#include "core/model/Url.h"
#include "core/services/ApplicationItem.h"
#include "core/values/TimePoint.h"

namespace vantor {

// The text with every byte but the unreserved ones of RFC 3986 (letters, digits, "-", ".",
// "_", "~") written as "%XX", so that it stands in a URL as one opaque segment: a "/", "?",
// "#" or "%" of an identifier never changes the URL's structure.
std::string percentEncoded(std::string_view text);

// "yyyyMMdd'T'HHmmss'Z'" of the point in time in the given zone, in the Gregorian calendar with
// ASCII digits whatever the user's calendar system and digits.
std::string occurrenceStamp(TimePoint start, const TimeZone& zone);

// "yyyy-MM-dd" of the day that holds the point in time in the given zone, Gregorian, ASCII.
std::string isoDay(TimePoint date, const TimeZone& zone);

// The Calendar application's URL of an event: "ical://ekevent", for a repeating event "/" and
// its occurrence's stamp (in UTC; an all-day one in `userZone`, still with "Z"), then "/",
// the encoded identifier and "?method=show&options=more".
Url calendarEventUrl(const EventModel& event, const TimeZone& userZone);

// The Reminders application's URL of a reminder: "x-apple-reminderkit://remcdreminder/" and
// the encoded identifier.
Url reminderUrl(const EventModel& reminder);

// What the application commands learn of the item behind its link: its day in the user's
// calendar (ISO and in the user's words), the day view and its identifier.
ApplicationItem applicationItemOf(const EventModel& item, const Calendar& userCalendar);

} // namespace vantor
