#include "events/model/actions/ItemUrls.h"

#include <cstdio>
#include <stdexcept>

#include "core/dates/Calendar.h"
#include "core/dates/CalendarComponent.h"
#include "core/dates/DateFormatter.h"
#include "core/dates/MakeFormatter.h"

namespace vantor {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The calendar that stamps and days are written in: Gregorian, with a locale whose digits
// are ASCII, in the given zone.
Calendar gregorianIn(const TimeZone& zone) { return Calendar::make("gregorian", "en_US_POSIX", zone); }

Url parsed(const std::string& text) {
    auto url = Url::parse(text);
    if (!url) {
        // Every part is ASCII and encoded, so this is a fault of this module.
        throw std::logic_error("Item URL not well-formed: " + text);
    }
    return *url;
}

} // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

std::string occurrenceStamp(TimePoint start, const TimeZone& zone) {
    const Calendar calendar = gregorianIn(zone);
    const auto field = [&](CalendarComponent component) { return calendar.component(component, start); };
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", field(CalendarComponent::year),
                  field(CalendarComponent::month), field(CalendarComponent::day), field(CalendarComponent::hour),
                  field(CalendarComponent::minute), field(CalendarComponent::second));
    return text;
}

std::string isoDay(TimePoint date, const TimeZone& zone) {
    const Calendar calendar = gregorianIn(zone);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", calendar.component(CalendarComponent::year, date),
                  calendar.component(CalendarComponent::month, date), calendar.component(CalendarComponent::day, date));
    return text;
}

Url calendarEventUrl(const EventModel& event, const TimeZone& userZone) {
    std::string occurrence;
    if (event.hasRecurrenceRules) {
        occurrence = "/" + occurrenceStamp(event.start, event.isAllDay ? userZone : TimeZone{"UTC"});
    }
    return parsed("ical://ekevent" + occurrence + "/" + percentEncoded(event.id.str()) + "?method=show&options=more");
}

Url reminderUrl(const EventModel& reminder) {
    return parsed("x-apple-reminderkit://remcdreminder/" + percentEncoded(reminder.id.str()));
}

ApplicationItem applicationItemOf(const EventModel& item, const Calendar& userCalendar) {
    auto formatter = makeFormatter<DateFormatter>(userCalendar);
    formatter.setDateStyle(FormatStyle::full);
    formatter.setTimeStyle(FormatStyle::none);
    return ApplicationItem{isoDay(item.start, userCalendar.timeZone()), formatter.string(item.start), "day",
                           std::string(item.id.str())};
}

} // namespace vantor
