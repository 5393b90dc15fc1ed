#pragma once

#include <QKeyCombination>

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace vantor {

// A key combination held for the whole desktop; released when this object goes.
class ShortcutGrab {
public:
    virtual ~ShortcutGrab() = default;
};

// Why a combination could not be held: another program holds it, the key does not exist
// on this keyboard, or the window system has no global shortcuts (native Wayland).
struct ShortcutGrabError {
    std::string message;
};

using ShortcutGrabResult = std::variant<std::unique_ptr<ShortcutGrab>, ShortcutGrabError>;

// Holds key combinations for the whole desktop and reports their release.
class ShortcutGrabbing {
public:
    virtual ~ShortcutGrabbing() = default;

    // `onRelease` runs on the main thread each time the combination's key is released.
    virtual ShortcutGrabResult grab(QKeyCombination combination, std::function<void()> onRelease) = 0;
};

} // namespace vantor
