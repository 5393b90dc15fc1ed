#include "core/dates/NumberText.h"

#include <unicode/numfmt.h>

#include "core/dates/IcuSupport.h"
#include "core/dates/SharedFormats.h"

namespace vantor {
namespace {

struct NumberEngine {
    std::unique_ptr<icu::NumberFormat> format;
};

} // namespace

std::string numberText(long number, const Calendar& calendar) {
    const auto shared = sharedFormat<NumberEngine>("number|" + calendar.locale(), [locale = calendar.locale()] {
        UErrorCode status = U_ZERO_ERROR;
        auto engine = std::make_unique<NumberEngine>();
        engine->format.reset(icu::NumberFormat::createInstance(icu::Locale(locale.c_str()), status));
        icu_support::check(status, "making a number format");
        engine->format->setGroupingUsed(false);
        return engine;
    });
    return shared->with(std::to_string(number), [number](NumberEngine& engine) {
        icu::UnicodeString text;
        engine.format->format(static_cast<int64_t>(number), text);
        return icu_support::toUtf8(text);
    });
}

} // namespace vantor
