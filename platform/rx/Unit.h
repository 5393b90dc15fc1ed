#pragma once

namespace vantor::rx {

// The value of a stream whose values carry nothing: only the moment of each value counts.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) = default;
};

inline constexpr Unit unit{};

} // namespace vantor::rx
