#include "platform/desktop/DesktopSession.h"

#include <xcb/xcb.h>

namespace vantor::desktop {

namespace {

bool isSet(const std::optional<std::string>& value) { return value && !value->empty(); }

} // namespace

std::optional<std::string>
missingDesktopSession(const std::function<std::optional<std::string>(const std::string& name)>& environment) {
    const std::optional<std::string> platform = environment("QT_QPA_PLATFORM");
    const bool x11 = !isSet(platform) || platform->starts_with("xcb");
    const bool wayland = !isSet(platform) || platform->starts_with("wayland");
    if (!x11 && !wayland) {
        return std::nullopt; // a platform of its own, such as offscreen
    }
    const std::optional<std::string> display = environment("DISPLAY");
    if (wayland && isSet(environment("WAYLAND_DISPLAY"))) {
        return std::nullopt;
    }
    if (!x11 || !isSet(display)) {
        return std::string("no desktop session: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reached) {
        return "no desktop session: the X display " + *display + " cannot be reached";
    }
    return std::nullopt;
}

} // namespace vantor::desktop
