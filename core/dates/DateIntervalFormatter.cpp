#include "core/dates/DateIntervalFormatter.h"

#include <unicode/dtitvfmt.h>

#include "core/dates/IcuSupport.h"
#include "core/dates/SharedFormats.h"
#include "core/dates/SystemCalendar.h"
#include "core/dates/TimeZones.h"

namespace vantor {

struct DateIntervalFormatter::Engine {
    std::unique_ptr<icu::DateIntervalFormat> format;
};

namespace {

using namespace icu_support;

// The skeleton whose fields each style shows.
std::string dateSkeleton(FormatStyle style) {
    switch (style) {
    case FormatStyle::none:
        return "";
    case FormatStyle::short_:
        return "yMd";
    case FormatStyle::medium:
        return "yMMMd";
    case FormatStyle::long_:
        return "yMMMMd";
    case FormatStyle::full:
        return "yMMMMEEEEd";
    }
    return "";
}

std::string timeSkeleton(FormatStyle style) {
    switch (style) {
    case FormatStyle::none:
        return "";
    case FormatStyle::short_:
        return "jm";
    case FormatStyle::medium:
        return "jms";
    case FormatStyle::long_:
        return "jmsz";
    case FormatStyle::full:
        return "jmszzzz";
    }
    return "";
}

// Thin, no-break and narrow no-break spaces become plain spaces, en dashes hyphens.
void plainSeparators(icu::UnicodeString& text) {
    text.findAndReplace(icu::UnicodeString(u"\u2009"), icu::UnicodeString(u" "));
    text.findAndReplace(icu::UnicodeString(u"\u00A0"), icu::UnicodeString(u" "));
    text.findAndReplace(icu::UnicodeString(u"\u202F"), icu::UnicodeString(u" "));
    text.findAndReplace(icu::UnicodeString(u"\u2013"), icu::UnicodeString(u"-"));
}

} // namespace

DateIntervalFormatter::DateIntervalFormatter() :
      calendar_(CurrentCalendar::system()->calendar()), locale_(calendar_.locale()), timeZone_(calendar_.timeZone()) {
    format_ = formatIn(timeZone_);
}

void DateIntervalFormatter::setCalendar(const Calendar& calendar) {
    calendar_ = calendar;
    locale_ = calendar.locale();
    timeZone_ = calendar.timeZone();
    format_ = formatIn(timeZone_);
}

void DateIntervalFormatter::setLocale(const std::string& locale) {
    locale_ = locale;
    format_ = formatIn(timeZone_);
}

void DateIntervalFormatter::setTimeZone(const TimeZone& zone) {
    makeTimeZone(zone); // throws for a zone the database does not know
    timeZone_ = zone;
    format_ = formatIn(timeZone_);
}

void DateIntervalFormatter::setDateStyle(FormatStyle style) {
    dateStyle_ = style;
    usesTemplate_ = false;
    format_ = formatIn(timeZone_);
}

void DateIntervalFormatter::setTimeStyle(FormatStyle style) {
    timeStyle_ = style;
    usesTemplate_ = false;
    format_ = formatIn(timeZone_);
}

void DateIntervalFormatter::setDateTemplate(const std::string& skeleton) {
    template_ = skeleton;
    usesTemplate_ = true;
    format_ = formatIn(timeZone_);
}

std::shared_ptr<const SharedFormat<DateIntervalFormatter::Engine>>
DateIntervalFormatter::formatIn(const TimeZone& zone) const {
    const std::string skeleton = usesTemplate_ ? template_ : dateSkeleton(dateStyle_) + timeSkeleton(timeStyle_);
    const std::string key = locale_ + '|' + calendar_.identifier() + '|' + zone.identifier + '|' + skeleton;
    return sharedFormat<Engine>(
        key, [locale = makeLocale(locale_, calendar_.identifier()), zone, skeleton]() -> std::unique_ptr<Engine> {
            if (skeleton.empty()) {
                return nullptr;
            }
            UErrorCode status = U_ZERO_ERROR;
            auto engine = std::make_unique<Engine>();
            engine->format.reset(icu::DateIntervalFormat::createInstance(fromUtf8(skeleton), locale, status));
            if (!engine->format || U_FAILURE(status)) {
                return nullptr;
            }
            engine->format->adoptTimeZone(makeTimeZone(zone).release());
            return engine;
        });
}

std::string DateIntervalFormatter::string(TimePoint from, TimePoint to) const {
    return format_->with(std::string(), [from, to](Engine& engine) {
        const icu::DateInterval interval(toUDate(from), toUDate(to));
        icu::UnicodeString text;
        icu::FieldPosition position;
        UErrorCode status = U_ZERO_ERROR;
        engine.format->format(&interval, text, position, status);
        check(status, "formatting a date range");
        plainSeparators(text);
        return toUtf8(text);
    });
}

std::string DateIntervalFormatter::string(TimePoint from, TimePoint to, const TimeZone& zone) const {
    if (isSameTimeZone(zone, timeZone_)) {
        return string(from, to);
    }
    DateIntervalFormatter inZone = *this;
    inZone.setTimeZone(zone);
    return inZone.string(from, to);
}

std::string intervalStringWithTimeZone(TimePoint from, TimePoint to, const std::optional<TimeZone>& zone,
                                       const DateIntervalFormatter& formatter, bool hasParticipants) {
    if (hasParticipants || !zone || isSameTimeZone(*zone, formatter.timeZone())) {
        return formatter.string(from, to);
    }
    const std::optional<std::string> shortName = abbreviation(*zone, from);
    if (!shortName) {
        return formatter.string(from, to);
    }
    return formatter.string(from, to, *zone) + " (" + *shortName + ")";
}

} // namespace vantor
