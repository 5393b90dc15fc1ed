#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantor::desktop {

// Reads one environment variable; none when unset.
using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;

// Why the program cannot show itself here, before Qt tries, in one line: no window system is
// named (neither DISPLAY nor WAYLAND_DISPLAY), a Wayland session without XWayland (the
// program's windows are X11 windows), or the X display named cannot be reached. None when an
// X display is there, or when QT_QPA_PLATFORM names a platform without a window system
// (offscreen).
std::optional<std::string> missingDesktopSession(const EnvironmentReader& environment);

// Whether the program is to run on Qt's X11 platform: unless QT_QPA_PLATFORM names a platform
// without a window system. Also in a Wayland session that asks Qt for Wayland: the popovers
// are placed at positions and the global shortcut is an X grab, which native Wayland windows
// cannot have.
bool runsOnX11(const EnvironmentReader& environment);

} // namespace vantor::desktop
