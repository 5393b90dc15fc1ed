#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace vantor {

// One value as the settings store keeps it under a key: a Boolean, an integer, a
// floating-point number, a text or a list of values. Anything else the settings file
// may hold under a key (null, an object) has no typed meaning and is `SettingValue{}`.
class SettingValue {
public:
    using List = std::vector<SettingValue>;
    using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string, List>;

    SettingValue() = default;
    SettingValue(bool b) : value_(b) {}
    SettingValue(double d) : value_(d) {}
    SettingValue(std::string s) : value_(std::move(s)) {}
    SettingValue(const char* s) : value_(std::string(s)) {}
    SettingValue(List list) : value_(std::move(list)) {}

    // Any integer; an unsigned one beyond the signed 64-bit range has no place in the file.
    template <std::integral I>
    requires(!std::same_as<I, bool>) SettingValue(I i) : value_(checkedInteger(i)) {}

    static SettingValue textList(const std::vector<std::string>& texts);
    static SettingValue integerList(const std::vector<std::int64_t>& integers);

    const Variant& variant() const noexcept { return value_; }
    template <typename T>
    const T* get() const noexcept {
        return std::get_if<T>(&value_);
    }

    friend bool operator==(const SettingValue&, const SettingValue&) = default;

private:
    template <std::integral I>
    static std::int64_t checkedInteger(I i) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            if (i > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                throw std::out_of_range("setting value " + std::to_string(i) + " is beyond the integer range");
        }
        return static_cast<std::int64_t>(i);
    }

    Variant value_;
};

// The typed reads of a stored value, with the conversions readers of the store rely on.
// An absent value reads as false, 0, 0.0 or nothing.

// Numbers are true when not zero; a text is true when, after white space and a sign,
// it starts with "Y", "y", "T", "t" or a digit 1-9 (leading zeros skipped).
bool toBool(const std::optional<SettingValue>& value);
// Booleans read 0 or 1; a floating-point number is truncated towards zero and clamped to
// the integer range (not-a-number reads 0); a text reads its leading number, else 0.
std::int64_t toInteger(const std::optional<SettingValue>& value);
// Booleans read 0.0 or 1.0, integers are converted; a text reads its leading number, else 0.0.
double toDouble(const std::optional<SettingValue>& value);
// A text as it is; a number as its decimal text; a Boolean as "1" or "0"; else nothing.
std::optional<std::string> toText(const std::optional<SettingValue>& value);
// A list whose every element is a text; anything else (a list with one number in it
// included) is nothing.
std::optional<std::vector<std::string>> toTextList(const std::optional<SettingValue>& value);
// A list's elements that are whole numbers, in order; elements of any other kind are
// left out. Anything but a list is nothing.
std::optional<std::vector<std::int64_t>> toIntegerList(const std::optional<SettingValue>& value);

} // namespace vantor
