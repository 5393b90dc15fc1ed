#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantor::desktop {

// A window's frame in the X screen's pixels.
struct WindowFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowFrame&) const = default;
};

// Puts a window of ours where the program placed it, on a desktop whose window manager places
// such windows itself (sway floats and centres X11 utility windows, whatever position they
// ask for, and centres them again on every resize).
class WindowPlacing {
public:
    virtual ~WindowPlacing() = default;
    // Moves the top-level X11 window to the frame's position, moved the least that keeps the
    // frame inside the area the desktop leaves to windows (off its bars). The position asked
    // for; none when the desktop could not be asked.
    virtual std::optional<WindowFrame> place(std::uint32_t x11Window, WindowFrame frame) = 0;
};

// The placing this desktop needs: sway's, over its IPC socket ($SWAYSOCK), when sway runs;
// none where the window manager places windows as asked.
std::unique_ptr<WindowPlacing>
makeWindowPlacing(const std::function<std::optional<std::string>(const std::string& name)>& environment,
                  std::function<void(const std::string&)> diagnostics);

// The frame moved the least that keeps it inside the area, its left and top edges winning
// when it is larger.
WindowFrame fittedInto(WindowFrame frame, const WindowFrame& area);

} // namespace vantor::desktop
