#pragma once

#include <array>

namespace vantor {

// The six backgrounds of the popover, from the most opaque to the most see-through look,
// one per transparency level 0-5.
enum class PopoverMaterial { contentBackground, sheet, headerView, menu, popover, hudWindow };

// The transparency level of a fresh install.
inline constexpr int defaultTransparencyLevel = 2;

// The material of a transparency level; a level outside 0-5 (never written by the settings
// window) gets the default level's material.
constexpr PopoverMaterial popoverMaterial(int transparencyLevel) {
    constexpr std::array<PopoverMaterial, 6> byLevel{PopoverMaterial::contentBackground, PopoverMaterial::sheet,
                                                     PopoverMaterial::headerView,        PopoverMaterial::menu,
                                                     PopoverMaterial::popover,           PopoverMaterial::hudWindow};
    if (transparencyLevel < 0 || transparencyLevel >= static_cast<int>(byLevel.size()))
        return byLevel[defaultTransparencyLevel];
    return byLevel[static_cast<std::size_t>(transparencyLevel)];
}

} // namespace vantor
