#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "core/values/Color.h"

namespace vantor {

// The symbols that menu entries show; the menu view takes each from the symbol catalogue.
enum class ContextMenuSymbol : std::uint8_t {
    checkmarkCircle,          // "checkmark.circle"
    questionmarkCircle,       // "questionmark.circle"
    xCircle,                  // "x.circle"
    squareAndArrowUp,         // "square.and.arrow.up", opening an event
    forward,                  // "forward"
    circleInsetFilled,        // "circle.inset.filled"
    reminderSquareAndArrowUp, // "square.and.arrow.up", opening a reminder
};

// The desktop colours an entry's symbol can be filled with.
enum class ContextMenuSystemTint : std::uint8_t { green, orange, red };

// An entry's image as the model describes it: a symbol, shown as it is or as a copy filled
// with a desktop colour or with a given colour (a calendar's). The view makes the picture,
// so that the models stay free of widgets.
struct ContextMenuImage {
    using Tint = std::variant<ContextMenuSystemTint, Color>;

    ContextMenuSymbol symbol;
    std::optional<Tint> tint;

    friend bool operator==(const ContextMenuImage&, const ContextMenuImage&) = default;
};

} // namespace vantor
