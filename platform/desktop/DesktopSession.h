#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantor::desktop {

// Why the program cannot show itself here, before Qt tries: no window system is named
// (neither DISPLAY nor WAYLAND_DISPLAY), or the X display named cannot be reached. None
// when a session is there, or when QT_QPA_PLATFORM names a platform without one (offscreen).
// `environment` reads a variable, none when unset.
std::optional<std::string>
missingDesktopSession(const std::function<std::optional<std::string>(const std::string& name)>& environment);

} // namespace vantor::desktop
