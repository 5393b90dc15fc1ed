#include "core/settings/SettingCodecs.h"

#include <algorithm>
#include <limits>

namespace vantor::settingCodec {

int Integer::read(const std::optional<SettingValue>& v) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(toInteger(v), lowest, highest));
}

unsigned Unsigned::read(const std::optional<SettingValue>& v) {
    const std::int64_t i = toInteger(v);
    if (i < 0 || i > std::int64_t{std::numeric_limits<unsigned>::max()}) return 0;
    return static_cast<unsigned>(i);
}

OptionalTextList::Value OptionalTextList::read(const std::optional<SettingValue>& v) {
    const auto texts = toTextList(v);
    if (!texts) return std::nullopt;
    return std::vector<Text>(texts->begin(), texts->end());
}

std::optional<SettingValue> OptionalTextList::write(const Value& texts) {
    if (!texts) return std::nullopt;
    SettingValue::List list;
    list.reserve(texts->size());
    for (const auto& text : *texts) list.emplace_back(text.str());
    return SettingValue(std::move(list));
}

Weekdays::Value Weekdays::read(const std::optional<SettingValue>& v) {
    Value days;
    for (const std::int64_t day : toIntegerList(v).value_or(std::vector<std::int64_t>{})) {
        if (day >= 0 && day <= 6) days.push_back(static_cast<int>(day));
    }
    return days;
}

std::optional<SettingValue> Weekdays::write(const Value& days) {
    return SettingValue(SettingValue::List(days.begin(), days.end()));
}

} // namespace vantor::settingCodec
