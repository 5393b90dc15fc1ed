#pragma once

#include <cstdint>
#include <map>

#include "platform/desktop/WindowPlacing.h"

namespace vantor::shell {

// Keeps windows where the program put them when the window manager puts them elsewhere: each
// time the window system reports a window of ours at another place than the program asked
// for (after it maps, after a resize), the window is placed there again through the desktop's
// placing (which may move it off the desktop's bars), a few times per request at most, so
// that a window manager that refuses is not asked forever.
class PlacementKeeper {
public:
    using WindowId = std::uint32_t;
    using Frame = desktop::WindowFrame;

    static constexpr int correctionsPerRequest = 3;

    explicit PlacementKeeper(desktop::WindowPlacing& placing) : placing_(placing) {}

    // The program placed (moved, resized or showed) the window there.
    void programPlaced(WindowId window, Frame frame);
    // The window system reports the window there.
    void windowSystemPlaced(WindowId window, Frame frame);
    // The window went (hidden or destroyed): no more corrections for it.
    void forget(WindowId window);

private:
    struct Request {
        Frame asked;  // by the program
        Frame placed; // where the placing last put it
        int corrections = 0;
    };
    desktop::WindowPlacing& placing_;
    std::map<WindowId, Request> requests_;
};

} // namespace vantor::shell
