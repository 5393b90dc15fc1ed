#include "core/settings/SettingCodecs.h"

#include <algorithm>
#include <limits>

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

} // namespace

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
    std::vector<Text> ids;
    ids.reserve(texts->size());
    for (const std::string& text : *texts)
        ids.emplace_back(readIdentifier(text));
    return ids;
}

std::optional<SettingValue> OptionalTextList::write(const Value& texts) {
    if (!texts) return std::nullopt;
    SettingValue::List list;
    list.reserve(texts->size());
    for (const auto& text : *texts)
        list.emplace_back(storedIdentifier(std::string(text.str())));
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
