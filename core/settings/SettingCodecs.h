#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/values/Text.h"
#include "platform/settingsstore/SettingValue.h"

// How each kind of stored setting is read from and written to a store value. A codec's
// `read` takes the key's value (absent when neither the user nor a default set it) and
// `write` gives the value to store, or nothing to remove the key.
namespace vantor::settingCodec {

struct Boolean {
    using Value = bool;
    static bool read(const std::optional<SettingValue>& v) { return toBool(v); }
    static std::optional<SettingValue> write(bool b) { return SettingValue(b); }
};

// A signed integer; a stored number beyond the range of int reads as the nearest int.
struct Integer {
    using Value = int;
    static int read(const std::optional<SettingValue>& v);
    static std::optional<SettingValue> write(int i) { return SettingValue(i); }
};

// An unsigned integer; a stored number that is negative or beyond the range of unsigned
// has no meaning as one and reads as 0.
struct Unsigned {
    using Value = unsigned;
    static unsigned read(const std::optional<SettingValue>& v);
    static std::optional<SettingValue> write(unsigned u) { return SettingValue(u); }
};

struct Double {
    using Value = double;
    static double read(const std::optional<SettingValue>& v) { return toDouble(v); }
    static std::optional<SettingValue> write(double d) { return SettingValue(d); }
};

// A text; an absent key reads as the empty text.
struct String {
    using Value = std::string;
    static std::string read(const std::optional<SettingValue>& v) { return toText(v).value_or(std::string{}); }
    static std::optional<SettingValue> write(const std::string& s) { return SettingValue(s); }
};

// An optional list of calendar identifiers; anything but a list of texts reads as absent,
// and writing absent removes the key. Identifiers keep their bytes, also those that are no
// UTF-8 (see SettingCodecs.cpp for how they are stored).
struct OptionalTextList {
    using Value = std::optional<std::vector<Text>>;
    static Value read(const std::optional<SettingValue>& v);
    static std::optional<SettingValue> write(const Value& texts);
};

// Weekday indexes 0 (Sunday) to 6 (Saturday) in stored order, duplicates kept. Elements
// that are no whole number in 0-6 are left out; a value that is no list reads as empty.
struct Weekdays {
    using Value = std::vector<int>;
    static Value read(const std::optional<SettingValue>& v);
    static std::optional<SettingValue> write(const Value& days);
};

} // namespace vantor::settingCodec
