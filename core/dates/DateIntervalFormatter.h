#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/dates/Calendar.h"
#include "core/dates/FormatStyle.h"
#include "core/model/TimeZone.h"
#include "core/values/TimePoint.h"

namespace vantor {

template <class Engine>
class SharedFormat;

// Formats the range between two points in time ("10:00 - 11:30 AM") with plain spaces and a
// hyphen where the locale's format has thin or no-break spaces and an en dash. Setting the
// calendar also sets the locale and the time zone to the calendar's. Formatting may run on
// several threads at once; changing settings may not.
class DateIntervalFormatter {
public:
    // The user's current calendar with its locale and zone; short date and time styles.
    DateIntervalFormatter();

    const Calendar& calendar() const noexcept { return calendar_; }
    void setCalendar(const Calendar& calendar);
    const std::string& locale() const noexcept { return locale_; }
    void setLocale(const std::string& locale);
    const TimeZone& timeZone() const noexcept { return timeZone_; }
    void setTimeZone(const TimeZone& zone);

    // Setting a style replaces a template set before, and the other way round.
    FormatStyle dateStyle() const noexcept { return dateStyle_; }
    void setDateStyle(FormatStyle style);
    FormatStyle timeStyle() const noexcept { return timeStyle_; }
    void setTimeStyle(FormatStyle style);
    // A skeleton of the fields to show ("jm", "ddMMMM"), laid out as the locale does.
    void setDateTemplate(const std::string& skeleton);

    std::string string(TimePoint from, TimePoint to) const;
    // The range as this formatter would give it in another zone. The formatter itself is left
    // as it is, so a formatter shared between threads never shows one caller's zone to another.
    std::string string(TimePoint from, TimePoint to, const TimeZone& zone) const;

    struct Engine;

private:
    std::shared_ptr<const SharedFormat<Engine>> formatIn(const TimeZone& zone) const;

    Calendar calendar_;
    std::string locale_;
    TimeZone timeZone_;
    FormatStyle dateStyle_ = FormatStyle::short_;
    FormatStyle timeStyle_ = FormatStyle::short_;
    std::string template_;
    bool usesTemplate_ = false;
    std::shared_ptr<const SharedFormat<Engine>> format_;
};

// The time-range text of an item: the formatter's range; for an item without participants
// whose own zone differs from the formatter's, the range in the item's zone followed by
// " (", the zone's abbreviation and ")".
std::string intervalStringWithTimeZone(TimePoint from, TimePoint to, const std::optional<TimeZone>& zone,
                                       const DateIntervalFormatter& formatter, bool hasParticipants);

} // namespace vantor
