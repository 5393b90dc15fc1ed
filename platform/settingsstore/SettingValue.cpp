#include "platform/settingsstore/SettingValue.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vantor {
namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string_view trimmedStart(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\n\r\f\v");
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

std::int64_t clampedInteger(double d) {
    if (std::isnan(d)) return 0;
    constexpr auto lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (d <= lowest) return std::numeric_limits<std::int64_t>::min();
    if (d >= highest) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(d);
}

// The number a text starts with ("12abc" is 12, "1.5e1" is 15.0); a leading "+" is allowed.
std::optional<double> leadingNumber(std::string_view text) {
    auto s = trimmedStart(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (error != std::errc{}) return std::nullopt;
    return d;
}

std::int64_t textToInteger(std::string_view text) {
    auto s = trimmedStart(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t i = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), i);
    const bool fractionFollows = end != s.data() + s.size() && (*end == '.' || *end == 'e' || *end == 'E');
    if (error == std::errc{} && !fractionFollows) return i;
    return clampedInteger(leadingNumber(s).value_or(0.0));
}

bool textToBool(std::string_view text) {
    auto s = trimmedStart(text);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    const auto firstNonZero = s.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos) return false;
    const char c = s[firstNonZero];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string doubleToText(double d) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, d);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}

} // namespace

SettingValue SettingValue::textList(const std::vector<std::string>& texts) { return List(texts.begin(), texts.end()); }

SettingValue SettingValue::integerList(const std::vector<std::int64_t>& integers) {
    return List(integers.begin(), integers.end());
}

bool toBool(const std::optional<SettingValue>& value) {
    if (!value) return false;
    return std::visit(Overloaded{
                          [](bool b) { return b; },
                          [](std::int64_t i) { return i != 0; },
                          [](double d) { return !std::isnan(d) && d != 0.0; },
                          [](const std::string& s) { return textToBool(s); },
                          [](const auto&) { return false; },
                      },
                      value->variant());
}

std::int64_t toInteger(const std::optional<SettingValue>& value) {
    if (!value) return 0;
    return std::visit(Overloaded{
                          [](bool b) -> std::int64_t { return b ? 1 : 0; },
                          [](std::int64_t i) { return i; },
                          [](double d) { return clampedInteger(d); },
                          [](const std::string& s) { return textToInteger(s); },
                          [](const auto&) -> std::int64_t { return 0; },
                      },
                      value->variant());
}

double toDouble(const std::optional<SettingValue>& value) {
    if (!value) return 0.0;
    return std::visit(Overloaded{
                          [](bool b) { return b ? 1.0 : 0.0; },
                          [](std::int64_t i) { return static_cast<double>(i); },
                          [](double d) { return d; },
                          [](const std::string& s) { return leadingNumber(s).value_or(0.0); },
                          [](const auto&) { return 0.0; },
                      },
                      value->variant());
}

std::optional<std::string> toText(const std::optional<SettingValue>& value) {
    if (!value) return std::nullopt;
    return std::visit(Overloaded{
                          [](bool b) -> std::optional<std::string> { return b ? "1" : "0"; },
                          [](std::int64_t i) -> std::optional<std::string> { return std::to_string(i); },
                          [](double d) -> std::optional<std::string> { return doubleToText(d); },
                          [](const std::string& s) -> std::optional<std::string> { return s; },
                          [](const auto&) -> std::optional<std::string> { return std::nullopt; },
                      },
                      value->variant());
}

std::optional<std::vector<std::string>> toTextList(const std::optional<SettingValue>& value) {
    const auto* list = value ? value->get<SettingValue::List>() : nullptr;
    if (!list) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(list->size());
    for (const auto& element : *list) {
        const auto* text = element.get<std::string>();
        if (!text) return std::nullopt;
        texts.push_back(*text);
    }
    return texts;
}

std::optional<std::vector<std::int64_t>> toIntegerList(const std::optional<SettingValue>& value) {
    const auto* list = value ? value->get<SettingValue::List>() : nullptr;
    if (!list) return std::nullopt;
    std::vector<std::int64_t> integers;
    for (const auto& element : *list) {
        if (const auto* i = element.get<std::int64_t>()) {
            integers.push_back(*i);
        } else if (const auto* d = element.get<double>(); d && std::isfinite(*d) && std::trunc(*d) == *d) {
            integers.push_back(clampedInteger(*d));
        }
    }
    return integers;
}

} // namespace vantor
