#include "core/dates/DateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "core/dates/IcuSupport.h"
#include "core/dates/SharedFormats.h"
#include "core/dates/SystemCalendar.h"

namespace vantor {

struct DateFormatter::Engine {
    std::unique_ptr<icu::DateFormat> format;
};

namespace {

using namespace icu_support;

icu::DateFormat::EStyle icuStyle(FormatStyle style) {
    switch (style) {
    case FormatStyle::none:
        return icu::DateFormat::kNone;
    case FormatStyle::short_:
        return icu::DateFormat::kShort;
    case FormatStyle::medium:
        return icu::DateFormat::kMedium;
    case FormatStyle::long_:
        return icu::DateFormat::kLong;
    case FormatStyle::full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

struct PatternGenerator {
    std::unique_ptr<icu::DateTimePatternGenerator> generator;
};

std::string bestPattern(const std::string& locale, const std::string& calendarIdentifier, const std::string& skeleton) {
    const auto shared =
        sharedFormat<PatternGenerator>("generator|" + locale + '|' + calendarIdentifier, [locale, calendarIdentifier] {
            UErrorCode status = U_ZERO_ERROR;
            auto made = std::make_unique<PatternGenerator>();
            made->generator.reset(
                icu::DateTimePatternGenerator::createInstance(makeLocale(locale, calendarIdentifier), status));
            check(status, "making a pattern generator");
            return made;
        });
    return shared->with(std::string(), [&skeleton](PatternGenerator& made) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString pattern = made.generator->getBestPattern(fromUtf8(skeleton), status);
        check(status, "finding a date pattern");
        return toUtf8(pattern);
    });
}

} // namespace

DateFormatter::DateFormatter() :
      calendar_(CurrentCalendar::system()->calendar()), locale_(calendar_.locale()), timeZone_(calendar_.timeZone()) {
    refresh();
}

void DateFormatter::setCalendar(const Calendar& calendar) {
    calendar_ = calendar;
    refresh();
}

void DateFormatter::setLocale(const std::string& locale) {
    locale_ = locale;
    refresh();
}

void DateFormatter::setTimeZone(const TimeZone& zone) {
    makeTimeZone(zone); // throws for a zone the database does not know
    timeZone_ = zone;
    refresh();
}

void DateFormatter::setDateStyle(FormatStyle style) {
    dateStyle_ = style;
    usesPattern_ = false;
    refresh();
}

void DateFormatter::setTimeStyle(FormatStyle style) {
    timeStyle_ = style;
    usesPattern_ = false;
    refresh();
}

void DateFormatter::setDateFormat(const std::string& pattern) {
    pattern_ = pattern;
    usesPattern_ = true;
    refresh();
}

void DateFormatter::setLocalizedDateFormatFromTemplate(const std::string& skeleton) {
    setDateFormat(bestPattern(locale_, calendar_.identifier(), skeleton));
}

void DateFormatter::setFormattingContext(FormattingContext context) {
    context_ = context;
    refresh();
}

void DateFormatter::refresh() {
    const std::string what = usesPattern_ ? "pattern|" + pattern_
                                          : "styles|" + std::to_string(static_cast<unsigned>(dateStyle_)) + '|' +
                                                std::to_string(static_cast<unsigned>(timeStyle_));
    const std::string key = locale_ + '|' + calendar_.identifier() + '|' + timeZone_.identifier + '|' +
                            std::to_string(static_cast<int>(context_)) + '|' + what;
    format_ = sharedFormat<Engine>(
        key,
        [locale = makeLocale(locale_, calendar_.identifier()), zone = timeZone_, usesPattern = usesPattern_,
         pattern = pattern_, dateStyle = dateStyle_, timeStyle = timeStyle_,
         context = context_]() -> std::unique_ptr<Engine> {
            UErrorCode status = U_ZERO_ERROR;
            auto engine = std::make_unique<Engine>();
            if (usesPattern) {
                engine->format = std::make_unique<icu::SimpleDateFormat>(fromUtf8(pattern), locale, status);
            } else if (dateStyle != FormatStyle::none || timeStyle != FormatStyle::none) {
                engine->format.reset(
                    icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale));
            }
            if (!engine->format || U_FAILURE(status)) {
                return nullptr;
            }
            engine->format->adoptTimeZone(makeTimeZone(zone).release());
            if (context == FormattingContext::beginningOfSentence) {
                engine->format->setContext(UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
            }
            return engine;
        });
}

std::string DateFormatter::string(TimePoint date) const {
    return format_->with(std::string(), [date](Engine& engine) {
        icu::UnicodeString text;
        engine.format->format(toUDate(date), text);
        return toUtf8(text);
    });
}

} // namespace vantor
