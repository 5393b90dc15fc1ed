#pragma once

#include <array>
#include <cstdint>

namespace vantor {

enum class ColorSpace : std::uint8_t { sRGB };

// A calendar's colour: a colour space and its components, compared exactly.
struct Color {
    ColorSpace space = ColorSpace::sRGB;
    std::array<double, 4> components{0, 0, 0, 1}; // red, green, blue, alpha in 0...1

    static constexpr Color rgba(double r, double g, double b, double a = 1.0) {
        return Color{ColorSpace::sRGB, {r, g, b, a}};
    }
    constexpr double red() const { return components[0]; }
    constexpr double green() const { return components[1]; }
    constexpr double blue() const { return components[2]; }
    constexpr double alpha() const { return components[3]; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace vantor
