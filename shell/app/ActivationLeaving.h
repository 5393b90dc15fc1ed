#pragma once

#include <cstdint>
#include <functional>

namespace vantor::shell {

// Tells when the desktop's active window moves from one of our windows to another program's
// (or to none): a click into another application, or onto the desktop, where the window
// manager does not take the X input focus from our window (GNOME on Wayland leaves it on a
// popover when a Wayland window is clicked). A move between our own windows (the popover, a
// details popover, the settings window) is no leaving.
class ActivationLeaving {
public:
    using WindowId = std::uint32_t;

    ActivationLeaving(std::function<bool(WindowId)> isOurs, std::function<void()> left);

    // The desktop's active window is now this one (0: none).
    void activeWindowChanged(WindowId window);

private:
    std::function<bool(WindowId)> isOurs_;
    std::function<void()> left_;
    bool oursActive_ = false;
};

// Whether the X11 window is one of this application's windows.
bool isOurWindow(ActivationLeaving::WindowId window);

// Closes every shown popover that closes on a click elsewhere (not a pinned one).
void closeTransientPopovers();

} // namespace vantor::shell
