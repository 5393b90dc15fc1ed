#include "core/settings/SettingCodecs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

namespace vantor::settingCodec {
namespace {

// Whether the bytes are well-formed UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2, lowest = 0x80;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3, lowest = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4, lowest = 0x10000;
        else
            return false;
        if (i + length > bytes.size()) return false;
        unsigned code = lead & (0xffu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3fu);
        }
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

// A calendar identifier is a folder path relative to the calendar folder, which may hold any
// bytes but never starts with "/". JSON holds text only, so an identifier that is no UTF-8
// is stored as "/" followed by its bytes with every byte outside printable ASCII, and "%",
// written "%XX"; such a text reads back as the same bytes.
constexpr char bytesMark = '/';

std::string storedIdentifier(const std::string& bytes) {
    if (isValidUtf8(bytes)) return bytes;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out(1, bytesMark);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7f && c != '%') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xf];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string readIdentifier(const std::string& stored) {
    if (stored.empty() || stored.front() != bytesMark) return stored;
    std::string bytes;
    for (std::size_t i = 1; i < stored.size(); ++i) {
        if (stored[i] != '%') {
            bytes += stored[i];
            continue;
        }
        if (i + 2 >= stored.size() || hexValue(stored[i + 1]) < 0 || hexValue(stored[i + 2]) < 0) return stored;
        bytes += static_cast<char>(hexValue(stored[i + 1]) * 16 + hexValue(stored[i + 2]));
        i += 2;
    }
    return bytes;
}

// A number as the settings window writes it: 1.05, 1.0 (a whole number keeps its ".0").
std::string decimalText(double d) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string text = error == std::errc{} ? std::string(buffer, end) : std::string("?");
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

// The whole number a stored value is, if it is one.
std::optional<std::int64_t> wholeNumber(const SettingValue& stored) {
    if (const auto* i = stored.get<std::int64_t>()) return *i;
    if (const auto* d = stored.get<double>(); d && std::isfinite(*d) && std::trunc(*d) == *d && std::abs(*d) < 9.2e18) {
        return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

template <class V>
Checked<V> refused(const SettingValue& stored, const std::string& reason) {
    return {std::nullopt, describe(stored) + " is ignored: " + reason};
}

constexpr std::size_t describedTextLength = 40;
constexpr std::size_t describedElements = 8;

} // namespace

std::string describe(const SettingValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return decimalText(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v.size() > describedTextLength ? "\"" + v.substr(0, describedTextLength) + "...\""
                                                      : "\"" + v + "\"";
            } else if constexpr (std::is_same_v<T, SettingValue::List>) {
                std::string out = "[";
                for (std::size_t i = 0; i < v.size() && i < describedElements; ++i) {
                    out += (i > 0 ? ", " : "") + describe(v[i]);
                }
                return out + (v.size() > describedElements ? ", ...]" : "]");
            } else {
                return "null or an object";
            }
        },
        value.variant());
}

Checked<bool> Boolean::read(const SettingValue& stored) const {
    if (const auto* b = stored.get<bool>()) return {*b, std::nullopt};
    return refused<bool>(stored, "it is neither true nor false");
}

template <class Integer>
Checked<Integer> Whole<Integer>::read(const SettingValue& stored) const {
    const auto number = wholeNumber(stored);
    const bool isNumber = stored.get<std::int64_t>() || stored.get<double>();
    if (!number) {
        return refused<Integer>(stored, isNumber ? "it is no whole number" : "it is no number");
    }
    if (*number < static_cast<std::int64_t>(lowest) || *number > static_cast<std::int64_t>(highest)) {
        return refused<Integer>(stored,
                                highest == std::numeric_limits<Integer>::max()
                                    ? "it is less than " + std::to_string(lowest)
                                    : "it is outside " + std::to_string(lowest) + "-" + std::to_string(highest));
    }
    return {static_cast<Integer>(*number), std::nullopt};
}

template struct Whole<int>;
template struct Whole<unsigned>;

Checked<double> Decimal::read(const SettingValue& stored) const {
    double number = 0.0;
    if (const auto* i = stored.get<std::int64_t>()) {
        number = static_cast<double>(*i);
    } else if (const auto* d = stored.get<double>(); d && std::isfinite(*d)) {
        number = *d;
    } else {
        return refused<double>(stored, "it is no number");
    }
    // The window's steps, written as binary fractions, may lie a hair outside the range.
    constexpr double tolerance = 1e-9;
    if (number < lowest - tolerance || number > highest + tolerance) {
        return refused<double>(stored, "it is outside " + decimalText(lowest) + "-" + decimalText(highest));
    }
    return {std::clamp(number, lowest, highest), std::nullopt};
}

Checked<std::string> String::read(const SettingValue& stored) const {
    const auto* text = stored.get<std::string>();
    if (!text) return refused<std::string>(stored, "it is no text");
    if (choices.empty() || std::find(choices.begin(), choices.end(), *text) != choices.end()) {
        return {*text, std::nullopt};
    }
    std::string named;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        named += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + ("\"" + std::string(choices[i]) + "\"");
    }
    if (!whenOther.empty()) {
        return {*text, describe(stored) + " is none of " + named + ": " + std::string(whenOther)};
    }
    return refused<std::string>(stored, "it is none of " + named);
}

Checked<TextList::Value> TextList::read(const SettingValue& stored) const {
    if (auto texts = toTextList(stored)) return {std::move(*texts), std::nullopt};
    return {Value{}, describe(stored) + " is ignored: it is no list of texts (the program, then each of its "
                                        "arguments, such as [\"gnome-calendar\", \"--date\", \"{date}\"])"};
}

Checked<OptionalTextList::Value> OptionalTextList::read(const SettingValue& stored) const {
    const auto texts = toTextList(stored);
    if (!texts) {
        return {Value{}, describe(stored) + " is ignored: it is no list of calendar names; every calendar is used"};
    }
    std::vector<Text> ids;
    ids.reserve(texts->size());
    for (const std::string& text : *texts)
        ids.emplace_back(readIdentifier(text));
    return {Value{std::move(ids)}, std::nullopt};
}

std::optional<SettingValue> OptionalTextList::write(const Value& texts) const {
    if (!texts) return std::nullopt;
    SettingValue::List list;
    list.reserve(texts->size());
    for (const auto& text : *texts)
        list.emplace_back(storedIdentifier(std::string(text.str())));
    return SettingValue(std::move(list));
}

Checked<Weekdays::Value> Weekdays::read(const SettingValue& stored) const {
    const auto* list = stored.get<SettingValue::List>();
    if (!list) return refused<Value>(stored, "it is no list of weekdays");
    Value days;
    SettingValue::List ignored;
    for (const SettingValue& element : *list) {
        const auto day = wholeNumber(element);
        if (day && *day >= 0 && *day <= 6) {
            days.push_back(static_cast<int>(*day));
        } else {
            ignored.push_back(element);
        }
    }
    if (ignored.empty()) return {std::move(days), std::nullopt};
    std::string elements = describe(SettingValue(std::move(ignored)));
    elements = elements.substr(1, elements.size() - 2); // without the brackets
    return {std::move(days), elements + (list->size() - days.size() == 1 ? " is" : " are") +
                                 " left out: a weekday is a whole number from 0 (Sunday) to 6 (Saturday)"};
}

std::optional<SettingValue> Weekdays::write(const Value& days) const {
    return SettingValue(SettingValue::List(days.begin(), days.end()));
}

} // namespace vantor::settingCodec
