#include "core/dates/RelativeDateTimeFormatter.h"

#include <array>

#include <unicode/reldatefmt.h>

#include "core/dates/IcuSupport.h"
#include "core/dates/SharedFormats.h"

namespace vantor {

struct RelativeDateTimeFormatter::Engine {
    std::unique_ptr<icu::RelativeDateTimeFormatter> format;
};

RelativeDateTimeFormatter::RelativeDateTimeFormatter(Calendar calendar) : calendar_(std::move(calendar)) {
    format_ = sharedFormat<Engine>("relative|" + calendar_.locale(), [locale = calendar_.locale()] {
        UErrorCode status = U_ZERO_ERROR;
        auto engine = std::make_unique<Engine>();
        engine->format = std::make_unique<icu::RelativeDateTimeFormatter>(icu::Locale(locale.c_str()), status);
        icu_support::check(status, "making a relative date format");
        return engine;
    });
}

std::string RelativeDateTimeFormatter::string(const DateComponents& components) const {
    const std::array<std::pair<std::optional<int>, URelativeDateTimeUnit>, 7> fields{{
        {components.year, UDAT_REL_UNIT_YEAR},
        {components.month, UDAT_REL_UNIT_MONTH},
        {components.weekOfMonth, UDAT_REL_UNIT_WEEK},
        {components.day, UDAT_REL_UNIT_DAY},
        {components.hour, UDAT_REL_UNIT_HOUR},
        {components.minute, UDAT_REL_UNIT_MINUTE},
        {components.second, UDAT_REL_UNIT_SECOND},
    }};
    std::pair<int, URelativeDateTimeUnit> chosen{0, UDAT_REL_UNIT_SECOND};
    for (const auto& [value, unit] : fields) {
        if (value && *value != 0) {
            chosen = {*value, unit};
            break;
        }
    }
    return format_->with(std::string(), [&chosen](Engine& engine) {
        icu::UnicodeString text;
        UErrorCode status = U_ZERO_ERROR;
        engine.format->format(static_cast<double>(chosen.first), chosen.second, text, status);
        icu_support::check(status, "formatting a relative date");
        return icu_support::toUtf8(text);
    });
}

std::string RelativeDateTimeFormatter::string(TimePoint date, TimePoint reference) const {
    return string(calendar_.components({CalendarComponent::year, CalendarComponent::month,
                                        CalendarComponent::weekOfMonth, CalendarComponent::day, CalendarComponent::hour,
                                        CalendarComponent::minute, CalendarComponent::second},
                                       reference, date));
}

} // namespace vantor
