#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/Text.h"
#include "platform/settingsstore/SettingValue.h"

// How each kind of stored setting is read from and written to a store value, and which
// stored values it takes: the values the settings window can write. The settings file may be
// edited by hand, so a value of the wrong kind or outside the range is not taken; `read`
// then says why, and the setting's default stands in (UserDefaults.h declares each setting
// with its key, its default and its codec's range, in one table).
namespace vantor::settingCodec {

// A stored value as read: the value to use, none when the default stands in for it, and
// why the stored value was not taken as it is (for a line on the console), none when it was.
template <class V>
struct Checked {
    std::optional<V> value;
    std::optional<std::string> why;
};

// The stored value as the user wrote it, for a message: 7.5, "abc", [1, "x"], true.
std::string describe(const SettingValue& value);

// true or false.
struct Boolean {
    using Value = bool;
    Checked<bool> read(const SettingValue& stored) const;
    std::optional<SettingValue> write(bool b) const { return SettingValue(b); }
};

// A whole number from `lowest` to `highest`.
template <class Integer>
struct Whole {
    using Value = Integer;
    Integer lowest = std::numeric_limits<Integer>::min();
    Integer highest = std::numeric_limits<Integer>::max();

    Checked<Integer> read(const SettingValue& stored) const;
    std::optional<SettingValue> write(Integer i) const { return SettingValue(i); }
};
extern template struct Whole<int>;
extern template struct Whole<unsigned>;

// A number from `lowest` to `highest`.
struct Decimal {
    using Value = double;
    double lowest = 0.0;
    double highest = 0.0;

    Checked<double> read(const SettingValue& stored) const;
    std::optional<SettingValue> write(double d) const { return SettingValue(d); }
};

// A text; with `choices`, one of them. Another text is refused unless `whenOther` says what
// it shows as, in which case it is read as it is (and `whenOther` is said of it).
struct String {
    using Value = std::string;
    std::vector<std::string_view> choices = {};
    std::string_view whenOther = {};

    Checked<std::string> read(const SettingValue& stored) const;
    std::optional<SettingValue> write(const std::string& s) const { return SettingValue(s); }
};

// A list of texts, such as a command: the program, then each of its arguments. Anything else
// reads as the empty list.
struct TextList {
    using Value = std::vector<std::string>;
    Checked<Value> read(const SettingValue& stored) const;
    std::optional<SettingValue> write(const Value& texts) const { return SettingValue::textList(texts); }
};

// An optional list of calendar identifiers; anything but a list of texts reads as absent
// (every calendar), and writing absent removes the key. Identifiers keep their bytes, also
// those that are no UTF-8 (see SettingCodecs.cpp for how they are stored).
struct OptionalTextList {
    using Value = std::optional<std::vector<Text>>;
    Checked<Value> read(const SettingValue& stored) const;
    std::optional<SettingValue> write(const Value& texts) const;
};

// Weekday indexes 0 (Sunday) to 6 (Saturday) in stored order, duplicates kept. Elements
// that are no whole number in 0-6 are left out (and said); a value that is no list is refused.
struct Weekdays {
    using Value = std::vector<int>;
    Checked<Value> read(const SettingValue& stored) const;
    std::optional<SettingValue> write(const Value& days) const;
};

} // namespace vantor::settingCodec
