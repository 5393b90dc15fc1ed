#pragma once

#include <optional>

namespace vantor {

// The length of a date or time in a formatter, numbered as the settings store them.
enum class FormatStyle : unsigned { none = 0, short_ = 1, medium = 2, long_ = 3, full = 4 };

// The style with that stored number; none for a number outside 0...4.
constexpr std::optional<FormatStyle> formatStyleFromRawValue(unsigned raw) {
    if (raw > static_cast<unsigned>(FormatStyle::full)) {
        return std::nullopt;
    }
    return static_cast<FormatStyle>(raw);
}

} // namespace vantor
