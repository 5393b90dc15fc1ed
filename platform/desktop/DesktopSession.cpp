#include "platform/desktop/DesktopSession.h"

#include <xcb/xcb.h>

namespace vantor::desktop {

namespace {

bool isSet(const std::optional<std::string>& value) { return value && !value->empty(); }

} // namespace

bool runsOnX11(const EnvironmentReader& environment) {
    const std::optional<std::string> platform = environment("QT_QPA_PLATFORM");
    return !isSet(platform) || platform->starts_with("xcb") || platform->starts_with("wayland");
}

std::optional<std::string> missingDesktopSession(const EnvironmentReader& environment) {
    if (!runsOnX11(environment)) {
        return std::nullopt; // a platform of its own, such as offscreen
    }
    const std::optional<std::string> display = environment("DISPLAY");
    const bool wayland = isSet(environment("WAYLAND_DISPLAY"));
    if (!isSet(display)) {
        if (wayland) {
            return std::string("no X display: this Wayland session runs no XWayland (DISPLAY is not set)");
        }
        return std::string("no desktop session: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reached) {
        return std::string(wayland ? "no X display: " : "no desktop session: ") + "the X display " + *display +
               " cannot be reached";
    }
    return std::nullopt;
}

} // namespace vantor::desktop
