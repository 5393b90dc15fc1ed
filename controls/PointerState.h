#pragma once

#include <optional>

#include <QPoint>

namespace vantor::controls {

// Where the pointer is on the screen and whether a mouse button is down, wherever the
// pointer is (not only over our windows). None where the window system cannot say.
struct PointerState {
    QPoint position;
    bool buttonDown = false;
};

std::optional<PointerState> currentPointerState();

} // namespace vantor::controls
