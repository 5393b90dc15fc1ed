#include "core/dates/DateComponentsFormatter.h"

#include <algorithm>
#include <array>

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include "core/dates/IcuSupport.h"
#include "core/dates/SharedFormats.h"

namespace vantor {

struct DateComponentsFormatter::Engine {
    std::unique_ptr<icu::MeasureFormat> format;
};

namespace {

using namespace icu_support;

struct Unit {
    CalendarComponent component;
    std::chrono::seconds length;
    icu::MeasureUnit* (*make)(UErrorCode&);
};

const std::array<Unit, 4>& units() {
    static const std::array<Unit, 4> all{{
        {CalendarComponent::day, std::chrono::days(1), &icu::MeasureUnit::createDay},
        {CalendarComponent::hour, std::chrono::hours(1), &icu::MeasureUnit::createHour},
        {CalendarComponent::minute, std::chrono::minutes(1), &icu::MeasureUnit::createMinute},
        {CalendarComponent::second, std::chrono::seconds(1), &icu::MeasureUnit::createSecond},
    }};
    return all;
}

struct Amount {
    const Unit* unit;
    std::int64_t value;
};

// The duration split into the allowed units, largest first, zeros left out.
std::vector<Amount> split(std::chrono::seconds duration, const std::vector<CalendarComponent>& allowed, int maximum) {
    std::vector<Amount> amounts;
    const Unit* smallest = nullptr;
    for (const Unit& unit : units()) {
        if (std::find(allowed.begin(), allowed.end(), unit.component) == allowed.end()) {
            continue;
        }
        smallest = &unit;
        const std::int64_t value = duration / unit.length;
        duration -= value * unit.length;
        if (value != 0 && (maximum <= 0 || static_cast<int>(amounts.size()) < maximum)) {
            amounts.push_back({&unit, value});
        }
    }
    if (amounts.empty() && smallest != nullptr) {
        amounts.push_back({smallest, 0});
    }
    return amounts;
}

} // namespace

DateComponentsFormatter::DateComponentsFormatter(Calendar calendar) :
      calendar_(std::move(calendar)), allowedUnits_{CalendarComponent::day, CalendarComponent::hour,
                                                    CalendarComponent::minute, CalendarComponent::second} {
    format_ = sharedFormat<Engine>("duration|" + calendar_.locale(), [locale = calendar_.locale()] {
        UErrorCode status = U_ZERO_ERROR;
        auto engine = std::make_unique<Engine>();
        engine->format =
            std::make_unique<icu::MeasureFormat>(icu::Locale(locale.c_str()), UMEASFMT_WIDTH_NARROW, status);
        check(status, "making a duration format");
        return engine;
    });
}

void DateComponentsFormatter::setAllowedUnits(std::vector<CalendarComponent> units) {
    allowedUnits_ = std::move(units);
}

void DateComponentsFormatter::setMaximumUnitCount(int count) { maximumUnitCount_ = count; }

std::optional<std::string> DateComponentsFormatter::string(const DateComponents& components) const {
    if (components.year || components.month) {
        return std::nullopt;
    }
    using std::chrono::seconds;
    const seconds duration =
        std::chrono::weeks(components.weekOfMonth.value_or(0)) + std::chrono::days(components.day.value_or(0)) +
        std::chrono::hours(components.hour.value_or(0)) + std::chrono::minutes(components.minute.value_or(0)) +
        seconds(components.second.value_or(0));
    return string(duration);
}

std::optional<std::string> DateComponentsFormatter::string(TimePoint from, TimePoint to) const {
    return string(std::chrono::duration_cast<std::chrono::seconds>(to - from));
}

std::optional<std::string> DateComponentsFormatter::string(std::chrono::seconds duration) const {
    const bool negative = duration < std::chrono::seconds(0);
    std::vector<Amount> amounts = split(negative ? -duration : duration, allowedUnits_, maximumUnitCount_);
    if (amounts.empty()) {
        return std::nullopt;
    }
    if (negative) {
        amounts.front().value = -amounts.front().value;
    }
    return format_->with(std::optional<std::string>(), [&amounts](Engine& engine) -> std::optional<std::string> {
        UErrorCode status = U_ZERO_ERROR;
        std::vector<icu::Measure> measures;
        measures.reserve(amounts.size());
        for (const Amount& amount : amounts) {
            measures.emplace_back(icu::Formattable(amount.value), amount.unit->make(status), status);
        }
        icu::UnicodeString text;
        icu::FieldPosition position;
        engine.format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position, status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return toUtf8(text);
    });
}

} // namespace vantor
