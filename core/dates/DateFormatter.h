#pragma once

#include <memory>
#include <string>

#include "core/dates/Calendar.h"
#include "core/dates/FormatStyle.h"
#include "core/model/TimeZone.h"
#include "core/values/TimePoint.h"

namespace vantor {

template <class Engine>
class SharedFormat;

// How a formatted text stands in a sentence; a text that starts a sentence begins with a
// capital where the language writes the word in lower case.
enum class FormattingContext { standard, beginningOfSentence };

// Formats a point in time with date and time styles or with a pattern ("E d MMM yyyy").
// Its calendar, locale and time zone are set separately (makeFormatter sets all three from one
// calendar). Formatting may run on several threads at once; changing settings may not.
class DateFormatter {
public:
    // The user's current calendar with its locale and zone; no date and no time style.
    DateFormatter();

    const Calendar& calendar() const noexcept { return calendar_; }
    void setCalendar(const Calendar& calendar);
    const std::string& locale() const noexcept { return locale_; }
    void setLocale(const std::string& locale);
    const TimeZone& timeZone() const noexcept { return timeZone_; }
    void setTimeZone(const TimeZone& zone);

    // Setting a style replaces a pattern set before; setting a pattern replaces the styles.
    FormatStyle dateStyle() const noexcept { return dateStyle_; }
    void setDateStyle(FormatStyle style);
    FormatStyle timeStyle() const noexcept { return timeStyle_; }
    void setTimeStyle(FormatStyle style);
    const std::string& dateFormat() const noexcept { return pattern_; }
    void setDateFormat(const std::string& pattern);
    // The locale's pattern for the fields of a skeleton ("ddMMyyyyHm"), for the current locale.
    void setLocalizedDateFormatFromTemplate(const std::string& skeleton);
    void setFormattingContext(FormattingContext context);

    // The date as text; empty when neither a style nor a pattern is set.
    std::string string(TimePoint date) const;

    struct Engine;

private:
    void refresh();

    Calendar calendar_;
    std::string locale_;
    TimeZone timeZone_;
    FormatStyle dateStyle_ = FormatStyle::none;
    FormatStyle timeStyle_ = FormatStyle::none;
    std::string pattern_;
    bool usesPattern_ = false;
    FormattingContext context_ = FormattingContext::standard;
    std::shared_ptr<const SharedFormat<Engine>> format_;
};

} // namespace vantor
